#include "media/frame_pacer.h"
#include "media/sleep_until.h"
#include "media/web/cooperative_workers.h"

#include <emscripten.h>

#include <cstdint>

namespace {
uint32_t paced = 0;
// The page's count of input events when the last slot's wait began.
int32_t inputBeforeWait = 0;
// How long a still screen sleeps at most without input: the game still looks around now and then.
constexpr double kStillSleepMs = 250;

// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
// Counts the page's input events (and what changes its window), from the first call on.
EM_JS(int32_t, PageInputCount, (), {
    if (!Module.kromInput) {
        const input = Module.kromInput = {count: 0, wake: null};
        // Woken after the event has gone its whole way, so that SDL has it when the game reads.
        const seen = () => { input.count = (input.count + 1) | 0; if (input.wake) setTimeout(input.wake, 0); };
        for (const type of ['pointerdown', 'pointerup', 'pointermove', 'pointercancel', 'mousedown', 'mouseup',
                            'mousemove', 'wheel', 'touchstart', 'touchmove', 'touchend', 'touchcancel', 'keydown',
                            'keyup', 'focus', 'blur', 'resize', 'visibilitychange', 'fullscreenchange'])
            addEventListener(type, seen, {capture: true, passive: true});
    }
    return Module.kromInput.count;
});

// Sleeps until the next input event or ms milliseconds, unless one came since seen was counted;
// resumed from the timer's or the input's own callback, as the frame's wait is (sleep_until.cpp).
EM_JS(void, PageAwaitInput, (int32_t seen, double ms), {
    return Asyncify.handleSleep(wakeUp => {
        const input = Module.kromInput;
        if (!input || input.count !== seen) {
            wakeUp();  // at once: nothing is unwound
            return;
        }
        // Called by the timer or by input (more than once when events come in a burst): wakes
        // this wait once, and never ends a later one.
        let woken = false;
        const done = () => {
            if (woken) return;
            woken = true;
            clearTimeout(timer);
            if (input.wake === done) input.wake = null;
            callUserCallback(wakeUp);
        };
        const timer = setTimeout(done, ms);
        input.wake = done;
    });
});
// clang-format on
}

// Frames paced so far: the page's checks hold the game's speed against the clock with it.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kromPacedFrames()
{
    return paced;
}

// In the browser each flip gives the page its turn: it sleeps (a timer of the page) until the
// frame's slot, never waiting awake, and after a stall it still yields once before going on.
// The slots follow the steady clock alone, never the display's refresh or the page's drawing.
void FramePacer::StartAfresh(SteadyClock::time_point now)
{
    ++paced;
    inputBeforeWait = PageInputCount();
    SleepUntil(now);
    next_ = SteadyClock::now() + kFrame;
}

void FramePacer::WaitForSlot()
{
    ++paced;
    inputBeforeWait = PageInputCount();
    SleepUntil(next_);
}

// A still screen in the page costs nothing between inputs: no frame, no timer 60 times a second.
void FramePacer::AwaitInput()
{
    if (WorkersRunning()) return;
    PageAwaitInput(inputBeforeWait, kStillSleepMs);
}
