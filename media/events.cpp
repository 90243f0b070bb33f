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
        s.repaintAll = true;
        KeyboardTakeHeldKeys();
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        // The window system may have dropped what the window showed: the next flip draws it all.
        s.repaintAll = true;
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
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            MouseHandleEvent(event);
            break;
        case SDL_WINDOWEVENT:
            ScreenWindowEvent(event.window);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The texture's content may be gone with the display card's memory.
            Screen().repaintAll = true;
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
