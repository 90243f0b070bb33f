#include "media/input.h"

#include "media/layer_state.h"

#include <algorithm>

namespace {
struct MouseState {
    int32_t x = 0;
    int32_t y = 0;
    int32_t deltaX = 0;
    int32_t deltaY = 0;
    int32_t wheel = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t middle = 0;
};

// Acquire states: 0 no mouse, 1 made but not acquired, 2 acquired.
int acquire = 0;
MouseState state;
// Motion summed from events since the last read, only while acquired.
int64_t sumX = 0;
int64_t sumY = 0;
int64_t sumWheel = 0;

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}

void MouseHandleEvent(const SDL_Event& event)
{
    if (acquire != 2) return;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        sumX += event.motion.xrel;
        sumY += event.motion.yrel;
        break;
    case SDL_MOUSEWHEEL:
        sumWheel += event.wheel.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int32_t held = event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
        if (event.button.button == SDL_BUTTON_LEFT) state.left = held;
        else if (event.button.button == SDL_BUTTON_RIGHT) state.right = held;
        else if (event.button.button == SDL_BUTTON_MIDDLE) state.middle = held;
        break;
    }
    default:
        break;
    }
}

void MouseRelease()
{
    if (acquire == 2) {
        acquire = 1;
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
}

void MouseStop()
{
    MouseRelease();
    acquire = 0;
    state = MouseState{};
}

int32_t mouseStart()
{
    if (!Screen().started) return 0;
    acquire = std::max(acquire, 1);
    return 1;
}

int32_t mouseRead()
{
    if (acquire == 0) return 0;
    state.deltaX = state.deltaY = state.wheel = 0;
    PumpEvents();  // focus changes first, then motion
    const ScreenState& s = Screen();
    if (!s.active) {
        MouseRelease();
        return 0;
    }
    if (acquire == 1) {
        // Raw motion with a hidden, confined pointer; fails harmlessly where unsupported.
        SDL_SetRelativeMouseMode(SDL_TRUE);
        acquire = 2;
        sumX = sumY = sumWheel = 0;
        // A button let go while we were away sent us nothing; held buttons count from their
        // next press.
        state.left = state.right = state.middle = 0;
    }
    state.deltaX = Clamp32(sumX);
    state.deltaY = Clamp32(sumY);
    state.wheel = Clamp32(sumWheel);
    sumX = sumY = sumWheel = 0;
    // Kept on the screen with nothing stored beyond the edge.
    state.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{state.x} + state.deltaX, 0, s.width - 1));
    state.y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{state.y} + state.deltaY, 0, s.height - 1));
    return 1;
}

int32_t mouseX()
{
    return state.x;
}

int32_t mouseY()
{
    return state.y;
}

int32_t mouseButton(int32_t button)
{
    switch (button) {
    case 1: return state.left;
    case 2: return state.right;
    case 3: return state.middle;
    default: return 0;
    }
}
