// Writes the first title frame that the game shows on a desktop, for the browser test to hold
// the page's canvas against: the real start-up in a game folder under SDL's dummy drivers, the
// name question answered with Enter, one title frame, then the screen as flipped (the back
// buffer, which the page's canvas shows pixel for pixel) as a binary PPM.
//   web_title_frame GAME-FOLDER OUTPUT.ppm
#include "game/startup.h"
#include "game/title_menu.h"
#include "media/media.h"
#include "media/testing.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_title_frame GAME-FOLDER OUTPUT.ppm\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    if (mediaStart() == 0) return 1;
    constexpr int32_t kEnter = 0x1C;
    inputInjectKey(kEnter, 1);
    inputInjectKey(kEnter, 0);
    if (StartUp() == 0 || TitleFrame() != TitleStep::Continue) return 1;
    const PixelView shown = screenSurface();
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", shown.width, shown.height);
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x) {
            const uint32_t p = shown.pixels[static_cast<std::size_t>(y) * shown.pitch + x];
            const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                          static_cast<unsigned char>(p)};
            std::fwrite(rgb, 1, 3, out);
        }
    const bool written = std::fclose(out) == 0;
    mediaStop();
    return written ? 0 : 1;
}
