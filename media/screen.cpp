#include "media/screen.h"

#include "common/cp1252.h"
#include "media/font_lookup.h"
#include "media/frame_pacer.h"
#include "media/layer_state.h"
#include "media/sprites.h"
#include "media/testing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The size gives lines of about 15 pixels in DejaVu Sans, which the game's texts, 20 pixels
// apart, need.
constexpr int kFontSize = 13;
constexpr int32_t kMaxSide = 16384;

FramePacer pacer;

// The first font that fontconfig offers and SDL_ttf opens; without one, text is left out but
// everything else works, and standard error says why.
FontPtr OpenTextFont()
{
    for (const FontFile& f : FontCandidates())
        if (TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), kFontSize, f.index)) return FontPtr(font);
    std::fputs("KROM: no font found through fontconfig (neither DejaVu Sans nor any sans-serif font), so texts "
               "are left out. Installing fonts-dejavu-core gives the game its font.\n",
               stderr);
    return nullptr;
}

// Points the back buffer at the texture's memory, or at the spare buffer where the texture
// cannot be locked. SDL's renderers keep a streaming texture's memory from lock to lock, so the
// picture stays as drawn; the game redraws every pixel of a frame anyway.
void TakeBackBuffer(ScreenState& s)
{
    void* pixels = nullptr;
    int pitchBytes = 0;
    s.locked = SDL_LockTexture(s.texture.get(), nullptr, &pixels, &pitchBytes) == 0;
    if (s.locked && pitchBytes % 4 == 0 && pitchBytes / 4 >= s.width) {
        s.pixels = static_cast<uint32_t*>(pixels);
        s.pitch = pitchBytes / 4;
        return;
    }
    if (s.locked) SDL_UnlockTexture(s.texture.get());
    s.locked = false;
    s.spare.resize(static_cast<std::size_t>(s.width) * s.height);
    s.pixels = s.spare.data();
    s.pitch = s.width;
}

// Hands the back buffer to the texture (unlocking uploads it where the texture lives on a
// display card) and shows it scaled and letterboxed.
void Present(ScreenState& s)
{
    if (s.locked) SDL_UnlockTexture(s.texture.get());
    else SDL_UpdateTexture(s.texture.get(), nullptr, s.pixels, s.pitch * 4);
    if (s.presenting) {
        SDL_SetRenderDrawColor(s.renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(s.renderer.get());
        SDL_RenderCopy(s.renderer.get(), s.texture.get(), nullptr, nullptr);
        SDL_RenderPresent(s.renderer.get());
    }
    TakeBackBuffer(s);
}
}

ScreenState& Screen()
{
    static ScreenState state;
    return state;
}

int32_t mediaStart()
{
    ScreenState& s = Screen();
    if (s.started) return 1;
    // Ctrl+C in a terminal should end the game as usual; the game has no quit event of its own.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Raw motion, not shrunk by the scaling of the logical screen size.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    // Alt+Tab away should leave the full screen standing, as the focus rules expect.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    if (TTF_WasInit() || TTF_Init() == 0) s.font = OpenTextFont();
    spriteSetTransparentColor(-1, 0);
    s.started = true;
    return 1;
}

int32_t mediaHasDisplay()
{
    if (!Screen().started) return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return 0;
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return 1;  // also reads SDL_VIDEODRIVER
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 ? 1 : 0;
}

void mediaStop()
{
    ScreenState& s = Screen();
    ThreadsStop();
    SoundsStop();
    SpritesFree();
    screenClose();
    InputStop();
    // A later start paces again, as at program start.
    s.pacing = true;
    s.presenting = true;
    pacer.Reset();
    if (!s.started) return;
    s.font.reset();
    if (TTF_WasInit()) TTF_Quit();
    SDL_Quit();
    s.started = false;
}

int32_t screenOpen(int32_t width, int32_t height, int32_t depth, std::string_view title)
{
    ScreenState& s = Screen();
    screenClose();
    if (!s.started || depth != 32 || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return 0;
    const std::string name = Cp1252ToUtf8(title);
    // Placed over the whole desktop already, so that it covers the screen also where no window
    // manager carries out the full-screen request (a bare X server).
    SDL_Rect desktop{0, 0, width, height};
    SDL_GetDisplayBounds(0, &desktop);
    s.window.reset(SDL_CreateWindow(name.c_str(), desktop.x, desktop.y, desktop.w, desktop.h,
                                    SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS));
    if (s.window) s.renderer.reset(SDL_CreateRenderer(s.window.get(), -1, 0));
    if (s.renderer && SDL_RenderSetLogicalSize(s.renderer.get(), width, height) == 0)
        s.texture.reset(SDL_CreateTexture(s.renderer.get(), SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!s.texture) {
        s.renderer.reset();
        s.window.reset();
        return 0;
    }
    // Without a graphics card the smooth scaling costs several copies of the screen per frame.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(s.renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        SDL_SetTextureScaleMode(s.texture.get(), SDL_ScaleModeNearest);
    s.width = width;
    s.height = height;
    TakeBackBuffer(s);
    for (int32_t y = 0; y < height; ++y) std::fill_n(s.pixels + static_cast<std::size_t>(y) * s.pitch, width, 0u);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RaiseWindow(s.window.get());
    s.active = true;
    // A key held since before the window existed sends no event to it (and a window closed
    // before, such as the name dialog, reported it released): what is pending is handled
    // first, then the keyboard's own state is taken.
    PumpEvents();
    KeyboardTakeHeldKeys();
    pacer.Reset();
    Present(s);
    return 1;
}

void screenClose()
{
    ScreenState& s = Screen();
    if (!s.window) return;
    MouseRelease();
    KeyboardForgetKeys();
    s.pixels = nullptr;
    s.pitch = 0;
    s.locked = false;
    s.spare = {};
    s.texture.reset();
    s.renderer.reset();
    s.window.reset();
    s.width = 0;
    s.height = 0;
    s.active = false;
    s.outputTaken = false;
    s.drawing = false;
    SDL_ShowCursor(SDL_ENABLE);
}

void screenFlip()
{
    ScreenState& s = Screen();
    s.drawing = false;
    s.outputTaken = false;
    if (s.started) PumpEvents();
    if (s.window && s.active) Present(s);
    // Paced also while inactive or without a screen, so the game never runs faster.
    if (s.pacing) pacer.Wait();
}

void screenSetPacing(int32_t on)
{
    Screen().pacing = on != 0;
    pacer.Reset();
}

void screenSetPresenting(int32_t on)
{
    Screen().presenting = on != 0;
}

int32_t screenActive()
{
    return Screen().active ? 1 : 0;
}

int32_t screenWidth()
{
    return Screen().width;
}

int32_t screenHeight()
{
    return Screen().height;
}

PixelView screenSurface()
{
    ScreenState& s = Screen();
    if (!s.window) return {};
    return PixelView{s.pixels, s.pitch, s.width, s.height};
}

uint32_t pixelOfColor(int32_t color)
{
    const uint32_t c = static_cast<uint32_t>(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

int32_t colorOfPixel(uint32_t pixel)
{
    return static_cast<int32_t>(((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16));
}
