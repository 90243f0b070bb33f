/*
 * Shows a message box through SDL and records every box's title and text for tests. Under the
 * dummy or offscreen video driver, the box is recorded but not shown.
 */
#include "media/dialog.h"

#include "common/cp1252.h"
#include "media/layer_state.h"
#include "media/testing.h"

#include <cstdlib>
#include <cstring>

namespace {
std::vector<MessageBoxRecord> shown;

// Without a real display a box would wait for a click nobody can make.
bool Headless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // Before SDL's video starts, the driver named in the environment decides.
    if (driver == nullptr) driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
}

void messageBox(std::string_view title, std::string_view text)
{
    shown.push_back(MessageBoxRecord{std::string(title), std::string(text)});
    if (Headless()) return;
    // SDL takes UTF-8, while the game's text is Windows-1252.
    const std::string utf8Title = Cp1252ToUtf8(title);
    const std::string utf8Text = Cp1252ToUtf8(text);
    // The title "Fehler" picks the error icon; any other title gets the information icon.
    const Uint32 icon = title == "Fehler" ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(icon, utf8Title.c_str(), utf8Text.c_str(), Screen().window.get());
}

std::vector<MessageBoxRecord> messageBoxesShown()
{
    return shown;
}

void messageBoxesClear()
{
    shown.clear();
}
