#include "media/frame_pacer.h"
#include "media/sleep_until.h"

// In the browser each flip gives the page its turn: it sleeps (a timer of the page) until the
// frame's slot, never waiting awake, and after a stall it still yields once before going on.
void FramePacer::StartAfresh(SteadyClock::time_point now)
{
    SleepUntil(now);
    next_ = SteadyClock::now() + kFrame;
}

void FramePacer::WaitForSlot()
{
    SleepUntil(next_);
}
