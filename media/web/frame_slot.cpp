#include "media/frame_pacer.h"
#include "media/sleep_until.h"

#include <emscripten.h>

#include <cstdint>

namespace {
uint32_t paced = 0;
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
    SleepUntil(now);
    next_ = SteadyClock::now() + kFrame;
}

void FramePacer::WaitForSlot()
{
    ++paced;
    SleepUntil(next_);
}
