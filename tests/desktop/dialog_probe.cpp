// The game's media layer on whatever display the environment names, step by step as the game
// starts, for the desktop tests: the name dialog, the screen and its present path, a "Fehler" box
// and the game-over box. Each step says on standard output what it gave, so a test can drive it from outside.
#include "media/dialog.h"
#include "media/screen.h"
#include "media/testing.h"

#include <SDL.h>

#include <cstdio>

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (mediaStart() == 0) {
        std::printf("no start: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("driver: %s\n", SDL_GetCurrentVideoDriver());
    std::printf("asking\n");
    const std::string name = textInputDialog("Playername", "Gebe deinen Spielernamen ein:", "Unknown");
    std::printf("name: %s\n", name.c_str());
    if (screenOpen(800, 600, 32, "Vollbild") == 0) {
        std::printf("no screen: %s\n", SDL_GetError());
        mediaStop();
        return 1;
    }
    for (int frame = 0; frame < 30; ++frame) screenFlip();
    std::printf("path: %s\n", screenPresentPath() == 1 ? "renderer" : "window surface");
    messageBox("Fehler", "Konnte kein Vollbild erstellen ");
    std::printf("box closed: Fehler\n");
    messageBox("Schade...", "Die feindlichen Truppen haben dein Lager \xFC"
                            "berrannt!\nDu konntest vorher aber noch "
                            "57 von ihnen t\xF6ten!\n\nDu hast eine Gesamtpunktzahl von 10450 erreicht!");
    std::printf("box closed: Schade...\n");
    mediaStop();
    return 0;
}
