#include "media/screen_window.h"

// The canvas holds the screen pixel for pixel; the page scales it to the window with CSS, so
// the layer draws through the window surface with no scaling of its own.
WindowPtr MakeWindow(const char* title, int32_t width, int32_t height, Uint32 flags)
{
    return WindowPtr(SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags));
}
