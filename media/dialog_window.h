#pragma once
// The layer's own small modal windows (the name dialog, the message boxes outside Windows):
// a window with a renderer, drawn in the layer's font in the grey look of a system dialog.
#include "media/sdl_handles.h"

#include <functional>
#include <string>
#include <string_view>

// The dialogs' scale, from the display's DPI (1x at 96 dots per inch; 1 on Wayland, whose
// compositor scales windows itself). Dialogs are laid out at 1x and drawn at this scale.
float DialogScale();
// Width in layout pixels of a UTF-8 text in the layer's font; 0 without the font.
int DialogTextWidth(std::string_view utf8);
// Height of one line of text in the layer's font, in layout pixels.
int DialogLineHeight();
// Closes the font of a scale other than 1x (before the font library ends).
void DialogFontRelease();

class DialogWindow {
public:
    // Centred on the desktop; UTF-8 title; width and height at 1x.
    DialogWindow(const std::string& title, int width, int height);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    bool IsOpen() const { return renderer_ != nullptr; }
    Uint32 Id() const;

    // Drawing, in layout pixels.
    void Fill(const SDL_Rect& r, Uint8 grey);
    // A two-tone frame: sunken (dark above and left) or raised.
    void Frame(const SDL_Rect& r, bool sunken);
    void DrawText(std::string_view utf8, int x, int y);
    // A default push button: a dark outline around a raised (or, while held, sunken) face.
    void DrawButton(const SDL_Rect& r, const char* label, bool held);
    void Clip(const SDL_Rect* r);
    void Present();

    // Brings the window to the front and hands every event to handle until handle returns
    // false, calling render after each batch. Focus changes of the screen window go on to the
    // layer, so its active state stays true to the focus.
    void Run(const std::function<bool(const SDL_Event&)>& handle, const std::function<void()>& render);

private:
    float scale_ = 1.0f;
    WindowPtr window_;
    RendererPtr renderer_;
};

// For as long as it lives, the open screen (if any) gives up the mouse and the held keys, and
// the pointer shows, so that a modal window in front of it can be used. The screen takes the
// focus back at the end; the next mouseRead takes the mouse again.
class ScreenInputPause {
public:
    ScreenInputPause();
    ~ScreenInputPause();
    ScreenInputPause(const ScreenInputPause&) = delete;
    ScreenInputPause& operator=(const ScreenInputPause&) = delete;

private:
    int cursorShown_;
};

bool InsideRect(const SDL_Rect& r, int x, int y);
