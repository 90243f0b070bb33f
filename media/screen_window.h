#pragma once
// The window that shows the screen, made the platform's way: over the whole desktop on a
// computer, the page's canvas at the screen's own size in a browser.
#include "media/sdl_handles.h"

#include <cstdint>

// flags are the window flags the chosen present path needs (OpenGL for SDL's renderer).
WindowPtr MakeWindow(const char* title, int32_t width, int32_t height, Uint32 flags);
