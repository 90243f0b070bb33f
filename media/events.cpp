#include "media/layer_state.h"

namespace {
void HandleWindowEvent(ScreenState& s, const SDL_WindowEvent& event)
{
    if (!s.window || event.windowID != SDL_GetWindowID(s.window.get())) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        // The mouse is taken again by the next mouseRead.
        s.active = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        s.active = false;
        MouseRelease();
        KeyboardForgetKeys();
        break;
    default:
        break;
    }
}
}

void PumpEvents()
{
    ScreenState& s = Screen();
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
            HandleWindowEvent(s, event.window);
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
