/*
 * Feeds made-up input into SDL's event queue for tests. Each function builds one event, or several
 * for long text, addresses it to the window with the keyboard focus or else the screen window,
 * stamps it with the current tick and pushes it. The next PumpEvents then hands it to the
 * keyboard, mouse or window handlers like real input.
 */
#include "media/testing.h"

#include "media/layer_state.h"
#include "media/scancode_map.h"

#include <algorithm>

namespace {
Uint32 FrontWindowId()
{
    // Id 0 when there is neither a focused window nor a screen window.
    if (SDL_Window* w = SDL_GetKeyboardFocus()) return SDL_GetWindowID(w);
    const ScreenState& s = Screen();
    return s.window ? SDL_GetWindowID(s.window.get()) : 0;
}

void Push(SDL_Event event)
{
    event.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}
}

void inputInjectKey(int32_t scanCode, int32_t down)
{
    // Codes outside the byte range of the set-1 table are dropped and send no event.
    if (scanCode < 0 || scanCode > 255) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = FrontWindowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // KeyboardHandleEvent turns this back into the set-1 code with SetOneFromSdl and stores it in
    // live.
    e.key.keysym.scancode = SdlFromSetOne(static_cast<uint8_t>(scanCode));
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    Push(e);
}

void inputInjectText(std::string_view utf8)
{
    // A text event holds up to 31 bytes; longer text is split between characters.
    while (!utf8.empty()) {
        // One byte is kept for the terminator, which e{} leaves zero; a 40-byte ASCII text goes
        // out as 31 bytes, then 9.
        std::size_t n = std::min<std::size_t>(utf8.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = FrontWindowId();
        std::copy_n(utf8.data(), n, e.text.text);
        Push(e);
        utf8.remove_prefix(n);
    }
}

void inputInjectMouseMotion(int32_t dx, int32_t dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = FrontWindowId();
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
}

void inputInjectMouseButton(int32_t button, int32_t down, int32_t x, int32_t y)
{
    // Index 0 is unused, so button numbers 1 to 3 index the table directly.
    static const Uint8 sdlButton[] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    if (button < 1 || button > 3) return;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = FrontWindowId();
    e.button.button = sdlButton[button];
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
}

void inputInjectTouch(int32_t phase, float x, float y, int64_t finger)
{
    SDL_Event e{};
    // A phase above 0 is a press, below 0 a lift and 0 a move; a lift carries pressure 0.
    e.type = phase > 0 ? SDL_FINGERDOWN : phase < 0 ? SDL_FINGERUP
                                                    : SDL_FINGERMOTION;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = phase < 0 ? 0.0f : 1.0f;
    e.tfinger.windowID = FrontWindowId();
    Push(e);
}

void inputInjectFocus(int32_t gained)
{
    const ScreenState& s = Screen();
    // Without a screen window there is no id that ScreenWindowEvent would accept, so nothing is
    // sent.
    if (!s.window) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(s.window.get());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    Push(e);
}

void inputInjectCloseRequest()
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = FrontWindowId();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(e);
}

void inputInjectExposed()
{
    const ScreenState& s = Screen();
    if (!s.window) return;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(s.window.get());
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    Push(e);
}
