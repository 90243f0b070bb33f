#include "media/desktop/desktop_dpi.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#ifdef KROM_HAS_X11
#include <X11/Xlib.h>
#endif

float DesktopTextDpi()
{
#ifdef KROM_HAS_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return 0;
    // SDL reads it only where the server lacks RandR, which every desktop has: ask on a
    // connection of our own to the same display.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 0;
    const char* value = XGetDefault(display, "Xft", "dpi");
    const float dpi = value != nullptr ? std::strtof(value, nullptr) : 0.0f;
    XCloseDisplay(display);
    return dpi > 0 && dpi < 10000 ? dpi : 0;
#else
    return 0;
#endif
}
