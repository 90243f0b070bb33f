#pragma once
// The window that shows the screen, made the platform's way: over the whole desktop on a
// computer, the page's canvas at the screen's own size in a browser.
#include "media/sdl_handles.h"

#include <cstdint>

// flags are the window flags the chosen present path needs (OpenGL for SDL's renderer).
WindowPtr MakeWindow(const char* title, int32_t width, int32_t height, Uint32 flags);

// The window surface path's pixels: SDL's window surface on a computer; in a browser a surface
// of the layer's own, in the canvas's byte order, that the page's canvas takes rectangles from.
// Null when the window has none.
SDL_Surface* WindowSurface(SDL_Window* window);
// Hands rectangles of the window surface on to the window; the whole surface with none given.
void ShowWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count);
// True where handing a rectangle on costs more than comparing it with the frame shown last (a
// page's canvas, where each rectangle put makes the browser draw the page anew): the changed
// tiles are then compared first, and only what really differs is handed on.
bool WindowSurfaceComparesFirst();
