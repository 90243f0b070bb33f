#pragma once
// The game's windows as the desktop sees them: the desktop entry's id as Wayland app id and X11
// window class, and KROM's icon.
#include "media/sdl_handles.h"

// Before SDL's video starts: SDL reads the class and app id from the environment. A player's
// own SDL_VIDEO_X11_WMCLASS or SDL_VIDEO_WAYLAND_WMCLASS is kept.
void TakeDesktopIdentity();
// Gives the window KROM's icon (shown where the desktop takes icons from windows, X11).
void ShowKromIcon(SDL_Window* window);
