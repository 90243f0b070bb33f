#include "media/frame_pacer.h"

#include "media/clock_control.h"
#include "media/testing.h"

void FramePacer::Reset()
{
    started_ = false;
}

void FramePacer::Wait()
{
    if (ClockIsManual()) {
        clockAdvance(manualFrame_ == 2 ? 16 : 17);
        manualFrame_ = (manualFrame_ + 1) % 3;
        return;
    }
    const auto now = SteadyClock::now();
    if (!started_ || now > next_ + 2 * kFrame) {
        started_ = true;
        StartAfresh(now);
    } else {
        WaitForSlot();
        next_ += kFrame;
    }
    lastReturn_ = SteadyClock::now();
}

void FramePacer::WaitStill()
{
    Wait();
    if (ClockIsManual()) return;
    AwaitInput();
    // A long sleep is a stall to the next wait, which starts the pace afresh.
    lastReturn_ = SteadyClock::now();
}
