#include "media/screen_window.h"

#include <emscripten.h>

// The canvas holds the screen pixel for pixel; the page scales it to the window with CSS, so
// the layer draws through the window surface with no scaling of its own.
//
// The window surface is the layer's own, in the canvas's byte order (red, green, blue, alpha),
// and the page's canvas takes from it exactly the rectangles that changed, through one ImageData
// over the surface's memory: a frame with no change puts nothing on the canvas, and no pixel
// passes through JavaScript. (SDL's own canvas path copies the whole window each frame, sets
// every alpha byte in JavaScript and then waits a further turn of the page.)
namespace {
SDL_Window* owner = nullptr;
SurfacePtr surface;

// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
EM_JS(void, CanvasTake, (void* pixels, int width, int height), {
    const canvas = Module.canvas;
    Module.kromCanvas = {
        // In main memory, not on the GPU: the page puts small rectangles every frame and draws
        // nothing itself, and WebKitGTK's GPU canvas ended the page's process in putImageData
        // now and then. Desynchronized, where the browser has it (Chromium): shown without a
        // frame of the page's compositing each time, which costs a quarter less of a core.
        context: canvas.getContext('2d', {alpha: false, willReadFrequently: true, desynchronized: true}),
        pixels: pixels, width: width, height: height, image: null,
        puts: 0,  // rectangles put so far, for the page's checks
    };
});
// clang-format on

// clang-format off
EM_JS(void, CanvasPut, (const int* rects, int count), {
    const c = Module.kromCanvas;
    if (!c || !c.context) return;
    // The view is made again when the memory has grown (the old one is then detached).
    if (!c.image || c.image.data.buffer !== HEAPU8.buffer) {
        c.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, c.pixels, c.width * c.height * 4), c.width, c.height);
    }
    if (count === 0) {
        c.context.putImageData(c.image, 0, 0);
        c.puts += 1;
        return;
    }
    for (let i = 0; i < count; ++i) {
        const r = (rects >> 2) + i * 4;
        c.context.putImageData(c.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
    c.puts += count;
});
// clang-format on
}

WindowPtr MakeWindow(const char* title, int32_t width, int32_t height, Uint32 flags)
{
    surface.reset();
    owner = nullptr;
    return WindowPtr(SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags));
}

SDL_Surface* WindowSurface(SDL_Window* window)
{
    if (window == nullptr) return nullptr;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (window != owner || !surface || surface->w != width || surface->h != height) {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
        owner = surface ? window : nullptr;
        if (!surface) return nullptr;
        CanvasTake(surface->pixels, width, height);
    }
    return surface.get();
}

void ShowWindowSurface(SDL_Window* window, const SDL_Rect* rects, int count)
{
    if (window != owner || !surface) return;
    static_assert(sizeof(SDL_Rect) == 4 * sizeof(int), "rectangles are read as four ints by the page");
    CanvasPut(rects != nullptr && count > 0 ? &rects->x : nullptr, rects != nullptr && count > 0 ? count : 0);
}

bool WindowSurfaceComparesFirst()
{
    return true;
}
