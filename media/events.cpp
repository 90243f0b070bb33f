#include "media/layer_state.h"

bool ScreenWindowEvent(const SDL_WindowEvent& event)
{
    ScreenState& s = Screen();
    if (!s.window || event.windowID != SDL_GetWindowID(s.window.get())) return false;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The mouse is taken again by the next mouseRead; keys held while the focus was away
        // count at once.
        s.active = true;
        KeyboardTakeHeldKeys();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        s.active = false;
        MouseRelease();
        KeyboardForgetKeys();
        break;
    default:
        break;
    }
    return true;
}

void PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            KeyboardHandleEvent(event);
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            MouseHandleEvent(event);
            break;
        case SDL_WINDOWEVENT:
            ScreenWindowEvent(event.window);
            break;
        default:
            // Close requests are ignored: the game ends only through its own Escape paths.
            break;
        }
    }
}

void InputStop()
{
    KeyboardStop();
    MouseStop();
}
