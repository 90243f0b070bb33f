#include "media/input.h"

#include "media/layer_state.h"
#include "media/pointer_mode.h"

#include <algorithm>
#include <array>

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
// Where the pointer was last placed (a touch, or the mouse where the platform gives positions).
bool placed = false;
int64_t placedX = 0;
int64_t placedY = 0;
// Buttons 1 to 3 as the events left them, and each one pressed since the last read: a tap or a
// click shorter than a frame still counts as held for one read.
std::array<int32_t, 3> held{};
std::array<int32_t, 3> pressedSinceRead{};
// The finger that moves the pointer; others are ignored until it is lifted.
bool fingerDown = false;
SDL_FingerID finger = 0;

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

void SetButton(int index, int32_t down)
{
    held[index] = down;
    if (down != 0) pressedSinceRead[index] = 1;
}

void PlaceAt(int64_t x, int64_t y)
{
    placed = true;
    placedX = x;
    placedY = y;
}

// A finger's place on the window (0 to 1 across) as a screen pixel.
void PlaceAtFinger(const SDL_TouchFingerEvent& f)
{
    const ScreenState& s = Screen();
    PlaceAt(static_cast<int64_t>(f.x * static_cast<float>(s.width)), static_cast<int64_t>(f.y * static_cast<float>(s.height)));
}

// A touch is the pointer and the left button: it lands, is held and moves, and lifts.
void HandleFinger(const SDL_Event& event)
{
    const SDL_TouchFingerEvent& f = event.tfinger;
    if (event.type == SDL_FINGERDOWN) {
        if (fingerDown) return;
        fingerDown = true;
        finger = f.fingerId;
        PlaceAtFinger(f);
        SetButton(0, 1);
        return;
    }
    if (!fingerDown || f.fingerId != finger) return;
    PlaceAtFinger(f);
    if (event.type == SDL_FINGERUP) {
        fingerDown = false;
        SetButton(0, 0);
    }
}
}

void MouseHandleEvent(const SDL_Event& event)
{
    if (acquire != 2) return;
    switch (event.type) {
    case SDL_MOUSEMOTION:
        // SDL's mouse made up from a touch: the finger itself is followed below.
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        if (PointerFollowsPosition()) PlaceAt(event.motion.x, event.motion.y);
        sumX += event.motion.xrel;
        sumY += event.motion.yrel;
        break;
    case SDL_MOUSEWHEEL:
        sumWheel += event.wheel.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        const int32_t down = event.type == SDL_MOUSEBUTTONDOWN ? 1 : 0;
        if (event.button.button == SDL_BUTTON_LEFT) SetButton(0, down);
        else if (event.button.button == SDL_BUTTON_RIGHT) SetButton(1, down);
        else if (event.button.button == SDL_BUTTON_MIDDLE) SetButton(2, down);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event);
        break;
    default:
        break;
    }
}

void MouseRelease()
{
    if (acquire == 2) {
        acquire = 1;
        if (!PointerFollowsPosition()) SDL_SetRelativeMouseMode(SDL_FALSE);
    }
}

void MouseStop()
{
    MouseRelease();
    acquire = 0;
    state = MouseState{};
    placed = fingerDown = false;
    held = pressedSinceRead = {};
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
        // Raw motion with a hidden, confined pointer; fails harmlessly where unsupported. Where
        // the pointer follows positions (a page) it stays free, hidden over the screen.
        if (!PointerFollowsPosition()) SDL_SetRelativeMouseMode(SDL_TRUE);
        acquire = 2;
        sumX = sumY = sumWheel = 0;
        placed = fingerDown = false;
        // A button let go while we were away sent us nothing; held buttons count from their
        // next press.
        held = pressedSinceRead = {};
    }
    if (placed) {
        // A touch, or the platform's pointer position: the motion is the way to that place.
        sumX = placedX - state.x;
        sumY = placedY - state.y;
        placed = false;
    }
    state.deltaX = Clamp32(sumX);
    state.deltaY = Clamp32(sumY);
    state.wheel = Clamp32(sumWheel);
    sumX = sumY = sumWheel = 0;
    state.left = held[0] | pressedSinceRead[0];
    state.right = held[1] | pressedSinceRead[1];
    state.middle = held[2] | pressedSinceRead[2];
    pressedSinceRead = {};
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
