/*
 * Names the program to the desktop: the X11 and Wayland window-class hints get the desktop entry
 * id unless the environment already sets them, and a window gets the built-in square icon.
 */
#include "media/desktop_identity.h"

#include "common/desktop_identity.h"

void TakeDesktopIdentity()
{
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", desktopEntryId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", desktopEntryId, 0);
}

void ShowKromIcon(SDL_Window* window)
{
    if (window == nullptr) return;
    // SDL copies the pixels; the surface only borrows them.
    SurfacePtr icon(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(windowIconPixels), windowIconSide,
                                                       windowIconSide, 32, windowIconSide * 4,
                                                       SDL_PIXELFORMAT_ARGB8888));
    if (icon) SDL_SetWindowIcon(window, icon.get());
}
