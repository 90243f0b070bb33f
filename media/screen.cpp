#include "media/screen.h"

#include "common/cp1252.h"
#include "media/back_buffer_record.h"
#include "media/changed_tiles.h"
#include "media/desktop_identity.h"
#include "media/dialog_window.h"
#include "media/font_lookup.h"
#include "media/frame_pacer.h"
#include "media/layer_state.h"
#include "media/present.h"
#include "media/present_choice.h"
#include "media/sprites.h"
#include "media/testing.h"
#include "media/text_images.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The size gives lines of about 15 pixels in DejaVu Sans, which the game's texts, 20 pixels
// apart, need.
constexpr int kFontSize = 13;
constexpr int32_t kMaxSide = 16384;

FramePacer pacer;

// The first font found that SDL_ttf opens; without one, text is left out but everything else
// works, and standard error says why.
FontPtr OpenTextFont()
{
    for (const FontFile& f : FontCandidates())
        if (TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), kFontSize, f.index)) return FontPtr(font);
    std::fprintf(stderr, "KROM: %s\n", missingFontText);
    return nullptr;
}

// Lets go of the window and the buffers; the screen is closed afterwards.
void ForgetScreen(ScreenState& s)
{
    PresenterClose(s);
    s.pixels = nullptr;
    s.pitch = 0;
    s.back = {};
    s.front = {};
    ChangedTilesResize(0, 0);
    s.width = 0;
    s.height = 0;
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
    // The window surface is filled by the layer itself; SDL must not put a renderer (OpenGL on a
    // software rasteriser, say) behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // On a compositor without server-side decorations (GNOME's, weston) SDL 2.26 draws its own
    // through libdecor, and crashed there in a libdecor callback when the screen opened after the
    // name dialog. The screen fills the desktop and the dialogs answer to Enter and Escape: the
    // game's windows go without, as the player's SDL_VIDEO_WAYLAND_ALLOW_LIBDECOR may say otherwise.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    TakeDesktopIdentity();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    // Where the driver has no window surface of its own (Wayland), SDL's emulation of one is what
    // the dialogs and the window surface path draw into.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SurfaceOverRenderer(driver)) SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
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
    TextImagesFree();
    s.font.reset();
    DialogFontRelease();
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
    s.width = width;
    s.height = height;
    if (!PresenterOpen(s, name.c_str())) {
        ForgetScreen(s);
        return 0;
    }
    ShowKromIcon(s.window.get());
    BackBufferUnknown();
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RaiseWindow(s.window.get());
    s.active = true;
    // A key held since before the window existed sends no event to it (and a window closed
    // before, such as the name dialog, reported it released): what is pending is handled
    // first, then the keyboard's own state is taken.
    PumpEvents();
    KeyboardTakeHeldKeys();
    pacer.Reset();
    PresenterShow(s, true);
    return 1;
}

void screenClose()
{
    ScreenState& s = Screen();
    if (!s.window) return;
    MouseRelease();
    KeyboardForgetKeys();
    BackBufferUnknown();
    ForgetScreen(s);
    s.active = false;
    s.outputTaken = false;
    s.drawing = false;
    SDL_ShowCursor(SDL_ENABLE);
}

namespace {
void Flip(bool still)
{
    ScreenState& s = Screen();
    s.drawing = false;
    s.outputTaken = false;
    if (s.started) PumpEvents();
    const bool shown = s.window && s.active && PresenterShow(s, s.presenting);
    // Paced also while inactive or without a screen, so the game never runs faster.
    if (!s.pacing) return;
    if (still && !shown && s.window && s.active) pacer.WaitStill();
    else pacer.Wait();
}
}

void screenFlip()
{
    Flip(false);
}

void screenFlipStill()
{
    Flip(true);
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
    // Whoever holds the pixels may write anywhere.
    BackBufferUnknown();
    return PixelView{s.pixels, s.pitch, s.width, s.height};
}

PictureCanvas screenDrawPicture(int32_t sprite, int32_t x, int32_t y, int32_t width, int32_t height)
{
    ScreenState& s = Screen();
    const uint64_t serial = SpriteSerial(sprite);
    if (!s.window || serial == 0) return {};
    PictureCanvas canvas{PixelView{s.pixels, s.pitch, s.width, s.height}, {}};
    const bool covers = x <= 0 && y <= 0 && int64_t{x} + width >= s.width && int64_t{y} + height >= s.height;
    const Picture picture{serial, x, y, width, height};
    if (const std::vector<PixelRect>* over = covers ? BackBufferDrawnOver(picture) : nullptr) {
        canvas.areas = *over;
        BackBufferCopiedBack(picture);
        return canvas;
    }
    canvas.areas.push_back(PixelRect{0, 0, s.width, s.height});
    if (covers) BackBufferShows(picture);
    else BackBufferUnknown();
    return canvas;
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
