#include "media/screen_window.h"

WindowPtr MakeWindow(const char* title, int32_t width, int32_t height, Uint32 flags)
{
    // Placed over the whole desktop already, so that it covers the screen also where no window
    // manager carries out the full-screen request (a bare X server).
    SDL_Rect desktop{0, 0, width, height};
    SDL_GetDisplayBounds(0, &desktop);
    const Uint32 always = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    WindowPtr window(SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h, always | flags));
    // A video driver without OpenGL (SDL's dummy one) makes no such window; SDL's renderer then
    // takes another kind.
    if (!window && flags != 0)
        window.reset(SDL_CreateWindow(title, desktop.x, desktop.y, desktop.w, desktop.h, always));
    return window;
}

SDL_Surface* WindowSurface(SDL_Window* window)
{
    return SDL_GetWindowSurface(window);
}

void ShowWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count)
{
    if (rects == nullptr || count <= 0) SDL_UpdateWindowSurface(window);
    else SDL_UpdateWindowSurfaceRects(window, rects, count);
}

bool WindowSurfaceComparesFirst()
{
    return false;
}
