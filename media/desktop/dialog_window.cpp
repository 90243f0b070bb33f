#include "media/dialog_window.h"

#include "media/desktop/desktop_dpi.h"
#include "media/desktop_identity.h"
#include "media/font_lookup.h"
#include "media/layer_state.h"
#include "media/present_choice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {
// The size of the screen's text font, which the dialogs use at 1x.
constexpr int kFontSize = 13;

// The dialogs' font at a scale other than 1x, opened when first needed.
struct ScaledFont {
    int size = 0;
    FontPtr font;
};
ScaledFont scaledFont;
std::optional<float> knownScale;

TTF_Font* DialogFont()
{
    const float scale = DialogScale();
    if (scale == 1.0f) return Screen().font.get();
    const int size = static_cast<int>(std::lround(kFontSize * scale));
    if (scaledFont.size != size) {
        scaledFont = ScaledFont{size, nullptr};
        for (const FontFile& f : FontCandidates()) {
            if (TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), size, f.index)) {
                scaledFont.font.reset(font);
                break;
            }
        }
    }
    return scaledFont.font ? scaledFont.font.get() : Screen().font.get();
}

float ScaleOfDisplay()
{
    // A Wayland compositor enlarges the window by its output's scale factor itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") == 0) return 1.0f;
    // The desktop's text DPI where it sets one (Xft.dpi on X11: 192 at 2x), else the screen's.
    float dpi = DesktopTextDpi();
    if (dpi <= 0 && (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0 || !(dpi > 0))) return 1.0f;
    // 96 dots per inch is 1x; in quarter steps from 1x to 4x.
    return std::clamp(std::round(dpi / 96.0f * 4.0f) / 4.0f, 1.0f, 4.0f);
}
}

float DialogScale()
{
    // Asked for every text measured: worked out once per dialog.
    if (!knownScale) knownScale = ScaleOfDisplay();
    return *knownScale;
}

void DialogFontRelease()
{
    scaledFont = ScaledFont{};
    knownScale.reset();
}

int DialogTextWidth(std::string_view utf8)
{
    TTF_Font* font = DialogFont();
    int w = 0;
    if (font != nullptr && !utf8.empty()) TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, nullptr);
    return static_cast<int>(std::lround(w / DialogScale()));
}

int DialogLineHeight()
{
    TTF_Font* font = DialogFont();
    return font != nullptr ? static_cast<int>(std::lround(TTF_FontLineSkip(font) / DialogScale())) : 15;
}

bool InsideRect(const SDL_Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

DialogWindow::DialogWindow(const std::string& title, int width, int height)
{
    // In front of everything, also of a full-screen window, as a modal window belongs.
    // Laid out at 1x; the window has the display's scale, and the renderer draws the layout
    // scaled into it (text in a font of the scaled size, so it stays sharp).
    scale_ = DialogScale();
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(std::lround(width * scale_)),
                                   static_cast<int>(std::lround(height * scale_)),
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP | SurfaceWindowFlags()));
    if (!window_) return;
    ShowKromIcon(window_.get());
    if (SDL_Window* screen = Screen().window.get()) SDL_SetWindowModalFor(window_.get(), screen);
    // A few rectangles and texts: SDL's software renderer draws them at no cost worth a display
    // card, and without loading OpenGL (which on a software rasteriser starts threads of its own).
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    // A logical size also brings the mouse's window pixels back into the layout's.
    if (renderer_ && scale_ != 1.0f) SDL_RenderSetLogicalSize(renderer_.get(), width, height);
}

DialogWindow::~DialogWindow()
{
    renderer_.reset();
    window_.reset();
    DialogFontRelease();
}

Uint32 DialogWindow::Id() const
{
    return window_ ? SDL_GetWindowID(window_.get()) : 0;
}

void DialogWindow::Fill(const SDL_Rect& r, Uint8 grey)
{
    SDL_SetRenderDrawColor(renderer_.get(), grey, grey, grey, 255);
    SDL_RenderFillRect(renderer_.get(), &r);
}

void DialogWindow::Frame(const SDL_Rect& r, bool sunken)
{
    const Uint8 dark = 0x80, light = 0xFF;
    Fill({r.x, r.y, r.w, 1}, sunken ? dark : light);
    Fill({r.x, r.y, 1, r.h}, sunken ? dark : light);
    Fill({r.x, r.y + r.h - 1, r.w, 1}, sunken ? light : dark);
    Fill({r.x + r.w - 1, r.y, 1, r.h}, sunken ? light : dark);
}

void DialogWindow::DrawText(std::string_view utf8, int x, int y)
{
    TTF_Font* font = DialogFont();
    if (font == nullptr || utf8.empty()) return;
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{0, 0, 0, 255}));
    if (!surface) return;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), surface.get()));
    // Its own size in window pixels: the logical size scales it back up one to one.
    const SDL_FRect to{static_cast<float>(x), static_cast<float>(y), surface->w / scale_, surface->h / scale_};
    SDL_RenderCopyF(renderer_.get(), texture.get(), nullptr, &to);
}

void DialogWindow::DrawButton(const SDL_Rect& r, const char* label, bool held)
{
    Fill(r, 0x00);
    const SDL_Rect face{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    Fill(face, held ? 0xD8 : 0xE6);
    Frame(face, held);
    int w = 0, h = 0;
    if (TTF_Font* font = DialogFont()) TTF_SizeUTF8(font, label, &w, &h);
    w = static_cast<int>(std::lround(w / scale_));
    h = static_cast<int>(std::lround(h / scale_));
    DrawText(label, r.x + (r.w - w) / 2, r.y + (r.h - h) / 2);
}

void DialogWindow::Clip(const SDL_Rect* r)
{
    SDL_RenderSetClipRect(renderer_.get(), r);
}

void DialogWindow::Present()
{
    SDL_RenderPresent(renderer_.get());
}

void DialogWindow::Run(const std::function<bool(const SDL_Event&)>& handle, const std::function<void()>& render)
{
    if (!IsOpen()) return;
    SDL_RaiseWindow(window_.get());
    render();
    bool going = true;
    while (going) {
        SDL_Event event;
        // Polled, not waited for: on X11 SDL ends a wait by sending an event to the newest window
        // over a second connection. When that window is the dialog, closed by the very key that
        // woke the wait, the server may already have destroyed it, and the error ends the program
        // in Xlib's default handler.
        if (!SDL_PollEvent(&event)) {
            SDL_Delay(10);
            continue;
        }
        do {
            const bool screenEvent = event.type == SDL_WINDOWEVENT && ScreenWindowEvent(event.window);
            if (!screenEvent) going = handle(event);
        } while (going && SDL_PollEvent(&event));
        if (going) render();
    }
}

ScreenInputPause::ScreenInputPause() : cursorShown_(SDL_ShowCursor(SDL_QUERY))
{
    // The relative mouse mode hides and confines the pointer to the screen window.
    MouseRelease();
    KeyboardForgetKeys();
    SDL_ShowCursor(SDL_ENABLE);
}

ScreenInputPause::~ScreenInputPause()
{
    SDL_ShowCursor(cursorShown_);
    SDL_Window* screen = Screen().window.get();
    if (screen == nullptr) return;
    SDL_RaiseWindow(screen);
    // Without a window manager raising gives no focus, and the box took it when it opened.
    SDL_SetWindowInputFocus(screen);
}
