#include "media/present.h"

#include "media/changed_tiles.h"
#include "media/present_choice.h"
#include "media/screen_window.h"
#include "media/testing.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// The scaling of the window surface path, worked out once per window size: the letterboxed
// place of the screen in the window and, per window column and row, the screen's column and row
// it shows (nearest pixel), and per screen column and row the first window column and row
// showing it, so that a changed rectangle of the screen maps to one rectangle of the window.
// Its tables, the row buffer and the rectangles below are bounded by the window's and the
// screen's sides (kept from frame to frame, made anew only when the window's size changes);
// all of it goes when the screen closes.
struct Scaling {
    SDL_Surface* surface = nullptr;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    SDL_Rect place{};
    std::vector<int32_t> sourceColumn, sourceRow;
    std::vector<int32_t> firstColumn, firstRow;  // one more than the screen has, for the ends
};
Scaling fit;
std::vector<SDL_Rect> windowRects;
std::vector<uint32_t> convertedRow;

// The screen's place in a window of the given size: as large as fits, keeping its shape, in the
// middle (the same place SDL's renderer gives a logical size).
SDL_Rect Letterbox(int64_t screenWidth, int64_t screenHeight, int64_t windowWidth, int64_t windowHeight)
{
    SDL_Rect place{0, 0, static_cast<int>(windowWidth), static_cast<int>(windowHeight)};
    if (screenWidth * windowHeight > screenHeight * windowWidth) {
        place.h = static_cast<int>(screenHeight * windowWidth / screenWidth);
        place.y = static_cast<int>((windowHeight - place.h) / 2);
    } else if (screenWidth * windowHeight < screenHeight * windowWidth) {
        place.w = static_cast<int>(screenWidth * windowHeight / screenHeight);
        place.x = static_cast<int>((windowWidth - place.w) / 2);
    }
    return place;
}

// Target t shows source t * source / target (rounded down); source i is first shown by target
// ceil(i * target / source).
void MapAxis(int64_t source, int64_t target, std::vector<int32_t>& sourceOf, std::vector<int32_t>& firstOf)
{
    sourceOf.resize(static_cast<std::size_t>(target));
    for (int64_t t = 0; t < target; ++t) sourceOf[static_cast<std::size_t>(t)] = static_cast<int32_t>(t * source / target);
    firstOf.resize(static_cast<std::size_t>(source) + 1);
    for (int64_t i = 0; i <= source; ++i)
        firstOf[static_cast<std::size_t>(i)] = static_cast<int32_t>((i * target + source - 1) / source);
}

std::string GlRendererName()
{
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// SDL's renderer with a streaming texture of the screen's size. With onlyCard, a renderer that
// turns out to draw on the processor is let go again (false): the window surface costs less.
bool OpenRenderer(ScreenState& s, bool onlyCard)
{
    s.renderer.reset(SDL_CreateRenderer(s.window.get(), -1, onlyCard ? SDL_RENDERER_ACCELERATED : 0));
    if (s.renderer && onlyCard) {
        SDL_RendererInfo info{};
        const bool known = SDL_GetRendererInfo(s.renderer.get(), &info) == 0;
        const std::string_view name = known && info.name != nullptr ? info.name : "";
        const std::string glName = name.starts_with("opengl") ? GlRendererName() : "";
        if (RendererOnProcessor(name, known && (info.flags & SDL_RENDERER_SOFTWARE) != 0, glName))
            s.renderer.reset();
    }
    if (s.renderer && SDL_RenderSetLogicalSize(s.renderer.get(), s.width, s.height) == 0)
        s.texture.reset(SDL_CreateTexture(s.renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          s.width, s.height));
    if (!s.texture) {
        s.renderer.reset();
        return false;
    }
    s.path = PresentPath::Renderer;
    return true;
}

// Rows are compared in blocks of 32 pixels, each block by one test on the exclusive-or of its
// 64-bit words, then pixel by pixel inside the block that differs. In the browser this is about
// eight times quicker than memcmp (whose WebAssembly goes 32 bits at a time, a call per block);
// natively the compiler makes vector instructions of it, close to the C library's memcmp.
constexpr std::size_t kBlock = 32;

bool BlockEqual(const uint32_t* a, const uint32_t* b)
{
    uint64_t differs = 0;
    for (std::size_t i = 0; i < kBlock; i += 2) {
        uint64_t x = 0;
        uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        differs |= x ^ y;
    }
    return differs == 0;
}

// The first place in [0, count) where the rows differ, count when nowhere.
std::size_t FirstDifference(const uint32_t* a, const uint32_t* b, std::size_t count)
{
    std::size_t i = 0;
    while (i + kBlock <= count && BlockEqual(a + i, b + i)) i += kBlock;
    while (i < count && a[i] == b[i]) ++i;
    return i;
}

// One past the last place in [0, count) where the rows differ, 0 when nowhere.
std::size_t EndOfDifference(const uint32_t* a, const uint32_t* b, std::size_t count)
{
    std::size_t end = count;
    while (end >= kBlock && BlockEqual(a + end - kBlock, b + end - kBlock)) end -= kBlock;
    while (end > 0 && a[end - 1] == b[end - 1]) --end;
    return end;
}

// Copies what differs between back buffer and the frame shown last inside the rectangle into
// that frame; returns the rectangle around the differences (empty when none).
PixelRect TakeDifferences(ScreenState& s, const PixelRect& r)
{
    PixelRect found{r.right, r.bottom, r.left, r.top};
    const auto count = static_cast<std::size_t>(r.right - r.left);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const uint32_t* from = s.back.data() + static_cast<std::size_t>(y) * s.width + r.left;
        uint32_t* to = s.front.data() + static_cast<std::size_t>(y) * s.width + r.left;
        const std::size_t first = FirstDifference(from, to, count);
        if (first == count) continue;
        const std::size_t end = first + EndOfDifference(from + first, to + first, count - first);
        std::memcpy(to + first, from + first, (end - first) * 4);
        found.left = std::min(found.left, r.left + static_cast<int32_t>(first));
        found.right = std::max(found.right, r.left + static_cast<int32_t>(end));
        found.top = std::min(found.top, y);
        found.bottom = y + 1;
    }
    return found;
}

// Writes one row of pixels into the window surface in its own format.
void PutRow(SDL_Surface* surface, int32_t x, int32_t y, const uint32_t* pixels, int32_t count)
{
    auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
    if (surface->format->format == SDL_PIXELFORMAT_RGB888) {
        std::memcpy(reinterpret_cast<uint32_t*>(row) + x, pixels, static_cast<std::size_t>(count) * 4);
        return;
    }
    // Red, green, blue, opaque alpha in memory: a page's canvas takes its pixels so.
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888) {
        uint32_t* out = reinterpret_cast<uint32_t*>(row) + x;
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t p = pixels[i];
            out[i] = 0xFF000000u | (p & 0x00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
        }
        return;
    }
    SDL_ConvertPixels(count, 1, SDL_PIXELFORMAT_RGB888, pixels, count * 4, surface->format->format,
                      row + static_cast<std::size_t>(x) * surface->format->BytesPerPixel, surface->pitch);
}

// Draws the rectangle of the back buffer into the window surface; returns its window rectangle.
SDL_Rect DrawIntoSurface(const ScreenState& s, const PixelRect& r)
{
    const Scaling& c = fit;
    const int32_t left = c.firstColumn[static_cast<std::size_t>(r.left)];
    const int32_t right = c.firstColumn[static_cast<std::size_t>(r.right)];
    const int32_t top = c.firstRow[static_cast<std::size_t>(r.top)];
    const int32_t bottom = c.firstRow[static_cast<std::size_t>(r.bottom)];
    const int32_t count = right - left;
    if (count <= 0 || top >= bottom) return SDL_Rect{};
    const bool sameSize = c.place.w == s.width && c.place.h == s.height;
    convertedRow.resize(static_cast<std::size_t>(count));
    for (int32_t y = top; y < bottom; ++y) {
        const uint32_t* source = s.pixels + static_cast<std::size_t>(c.sourceRow[static_cast<std::size_t>(y)]) * s.pitch;
        if (sameSize) {
            PutRow(c.surface, c.place.x + left, c.place.y + y, source + left, count);
            continue;
        }
        for (int32_t i = 0; i < count; ++i)
            convertedRow[static_cast<std::size_t>(i)] = source[c.sourceColumn[static_cast<std::size_t>(left + i)]];
        PutRow(c.surface, c.place.x + left, c.place.y + y, convertedRow.data(), count);
    }
    return SDL_Rect{c.place.x + left, c.place.y + top, count, bottom - top};
}

bool ShowThroughSurface(ScreenState& s, std::vector<PixelRect>& changed)
{
    SDL_Surface* surface = WindowSurface(s.window.get());
    if (surface == nullptr) {
        s.repaintAll = true;  // the changes are lost: the next surface gets everything
        return false;
    }
    if (surface != fit.surface || surface->w != fit.windowWidth || surface->h != fit.windowHeight) {
        fit.surface = surface;
        fit.windowWidth = surface->w;
        fit.windowHeight = surface->h;
        fit.place = Letterbox(s.width, s.height, surface->w, surface->h);
        MapAxis(s.width, fit.place.w, fit.sourceColumn, fit.firstColumn);
        MapAxis(s.height, fit.place.h, fit.sourceRow, fit.firstRow);
        s.repaintAll = true;
    }
    if (fit.place.w < 1 || fit.place.h < 1) return false;  // a window too small to show anything
    // Scaled, every changed pixel of the screen costs a few of the window: what was drawn again
    // as it was (buttons, labels, the places under them) is worth finding and leaving out. So it
    // is where SDL emulates the surface (each update draws the whole window through its renderer)
    // and where the window is a page's canvas.
    if (fit.place.w != s.width || fit.place.h != s.height || s.surfaceOverRenderer || WindowSurfaceComparesFirst()) {
        if (s.repaintAll || s.front.size() != s.back.size()) {
            s.front = s.back;
            s.repaintAll = true;
        } else {
            for (PixelRect& r : changed) r = TakeDifferences(s, r);
            std::erase_if(changed, [](const PixelRect& r) { return r.left >= r.right || r.top >= r.bottom; });
        }
    }
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    if (SDL_MUSTLOCK(surface) && !locked) {
        s.repaintAll = true;
        return false;
    }
    windowRects.clear();
    if (s.repaintAll) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        DrawIntoSurface(s, PixelRect{0, 0, s.width, s.height});
    } else {
        for (const PixelRect& r : changed) {
            const SDL_Rect w = DrawIntoSurface(s, r);
            if (w.w > 0 && w.h > 0) windowRects.push_back(w);
        }
    }
    if (locked) SDL_UnlockSurface(surface);
    const bool shown = s.repaintAll || !windowRects.empty();
    if (s.repaintAll) ShowWindowSurface(s.window.get(), nullptr, 0);
    else if (!windowRects.empty())
        ShowWindowSurface(s.window.get(), windowRects.data(), static_cast<int>(windowRects.size()));
    s.repaintAll = false;
    return shown;
}

bool ShowThroughRenderer(ScreenState& s, const std::vector<PixelRect>& changed)
{
    if (s.repaintAll) {
        SDL_UpdateTexture(s.texture.get(), nullptr, s.pixels, s.pitch * 4);
    } else {
        for (const PixelRect& r : changed) {
            const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
            SDL_UpdateTexture(s.texture.get(), &rect, s.pixels + static_cast<std::size_t>(r.top) * s.pitch + r.left,
                              s.pitch * 4);
        }
    }
    s.repaintAll = false;
    // A display card draws the whole window each frame at no cost to the processor.
    SDL_SetRenderDrawColor(s.renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(s.renderer.get());
    SDL_RenderCopy(s.renderer.get(), s.texture.get(), nullptr, nullptr);
    SDL_RenderPresent(s.renderer.get());
    return true;
}
}

bool PresenterOpen(ScreenState& s, const char* title)
{
    PresenterClose(s);
    s.back.assign(static_cast<std::size_t>(s.width) * s.height, 0);
    s.pixels = s.back.data();
    s.pitch = s.width;
    ChangedTilesResize(s.width, s.height);
    s.repaintAll = true;
    // Chosen before the window is made, so that it is made once, as its path needs it.
    const PresentPath planned =
        s.forceRenderer ? PresentPath::Renderer : ChoosePresentPath(CurrentDisplayFacts(s.width, s.height));
    s.window = MakeWindow(title, s.width, s.height,
                          planned == PresentPath::Renderer ? RendererWindowFlags() : SurfaceWindowFlags());
    const char* driver = SDL_GetCurrentVideoDriver();
    s.surfaceOverRenderer = driver != nullptr && SurfaceOverRenderer(driver);
    if (!s.window) return false;
    if (planned == PresentPath::Renderer && OpenRenderer(s, !s.forceRenderer)) return true;
    s.path = PresentPath::WindowSurface;
    if (WindowSurface(s.window.get()) != nullptr) return true;
    // No surface either: any renderer SDL has is the last resort.
    if (OpenRenderer(s, false)) return true;
    s.window.reset();
    return false;
}

void PresenterClose(ScreenState& s)
{
    s.texture.reset();
    s.renderer.reset();
    s.window.reset();
    fit = Scaling{};
    windowRects = {};
    convertedRow = {};
    s.path = PresentPath::WindowSurface;
}

bool PresenterShow(ScreenState& s, bool show)
{
    std::vector<PixelRect> changed = ChangedTilesTake();
    if (!show) {
        s.repaintAll = true;
        return false;
    }
    if (s.path == PresentPath::Renderer) return ShowThroughRenderer(s, changed);
    return ShowThroughSurface(s, changed);
}

int32_t screenPresentPath()
{
    const ScreenState& s = Screen();
    if (!s.window) return -1;
    return s.path == PresentPath::Renderer ? 1 : 0;
}

void screenForceRenderer(int32_t on)
{
    Screen().forceRenderer = on != 0;
}

ShownImage screenShown()
{
    ScreenState& s = Screen();
    ShownImage shown;
    if (!s.window) return shown;
    if (s.path == PresentPath::Renderer) {
        if (SDL_GetRendererOutputSize(s.renderer.get(), &shown.width, &shown.height) != 0) return {};
        shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
        if (SDL_RenderReadPixels(s.renderer.get(), nullptr, SDL_PIXELFORMAT_RGB888, shown.pixels.data(), shown.width * 4) != 0)
            return {};
        return shown;
    }
    SDL_Surface* surface = WindowSurface(s.window.get());
    if (surface == nullptr) return shown;
    shown.width = surface->w;
    shown.height = surface->h;
    shown.pixels.resize(static_cast<std::size_t>(shown.width) * shown.height);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                      SDL_PIXELFORMAT_RGB888, shown.pixels.data(), surface->w * 4);
    return shown;
}
