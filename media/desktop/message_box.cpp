#include "media/dialog.h"

#include "common/cp1252.h"
#include "media/dialog_window.h"
#include "media/layer_state.h"
#include "media/desktop/message_window.h"
#include "media/message_box_record.h"

#include <cstdlib>
#include <cstring>

namespace {

// Without a real display a box would wait for a click nobody can make.
bool Headless()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// SDL's own box: Windows' message box, which scales with the program's DPI awareness. On X11
// SDL draws one of its own at 1x, without the desktop's class; on Wayland it needs zenity.
bool ShowSdlBox(Uint32 icon, const std::string& title, const std::string& text)
{
    const SDL_MessageBoxButtonData ok{
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData box{icon, Screen().window.get(), title.c_str(), text.c_str(), 1, &ok, nullptr};
    int pressed = -1;
    return SDL_ShowMessageBox(&box, &pressed) == 0;
}
}

void messageBox(std::string_view title, std::string_view text)
{
    RecordMessageBox(title, text);
    if (Headless()) return;
    const std::string utf8Title = Cp1252ToUtf8(title);
    const std::string utf8Text = Cp1252ToUtf8(text);
    const Uint32 icon = title == "Fehler" ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    const ScreenInputPause pause;
#ifdef _WIN32
    if (!ShowSdlBox(icon, utf8Title, utf8Text)) ShowMessageWindow(utf8Title, utf8Text);
#else
    // The layer's own window, like the name dialog: at the desktop's scale, with KROM's class or
    // app id and icon. It needs the layer's video and font; without them SDL's box still tells.
    const bool own = Screen().started && Screen().font && ShowMessageWindow(utf8Title, utf8Text);
    if (!own) ShowSdlBox(icon, utf8Title, utf8Text);
#endif
}
