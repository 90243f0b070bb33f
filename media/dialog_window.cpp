#include "media/dialog_window.h"

#include "media/layer_state.h"

int DialogTextWidth(std::string_view utf8)
{
    TTF_Font* font = Screen().font.get();
    int w = 0;
    if (font != nullptr && !utf8.empty()) TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, nullptr);
    return w;
}

int DialogLineHeight()
{
    TTF_Font* font = Screen().font.get();
    return font != nullptr ? TTF_FontLineSkip(font) : 15;
}

bool InsideRect(const SDL_Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

DialogWindow::DialogWindow(const std::string& title, int width, int height)
{
    // In front of everything, also of a full-screen window, as a modal window belongs.
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP));
    if (!window_) return;
    if (SDL_Window* screen = Screen().window.get()) SDL_SetWindowModalFor(window_.get(), screen);
    // A few rectangles and texts: SDL's software renderer draws them at no cost worth a display
    // card, and without loading OpenGL (which on a software rasteriser starts threads of its own).
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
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
    TTF_Font* font = Screen().font.get();
    if (font == nullptr || utf8.empty()) return;
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{0, 0, 0, 255}));
    if (!surface) return;
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), surface.get()));
    const SDL_Rect to{x, y, surface->w, surface->h};
    SDL_RenderCopy(renderer_.get(), texture.get(), nullptr, &to);
}

void DialogWindow::DrawButton(const SDL_Rect& r, const char* label, bool held)
{
    Fill(r, 0x00);
    const SDL_Rect face{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
    Fill(face, held ? 0xD8 : 0xE6);
    Frame(face, held);
    int w = 0, h = 0;
    if (TTF_Font* font = Screen().font.get()) TTF_SizeUTF8(font, label, &w, &h);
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
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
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
