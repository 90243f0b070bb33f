#include "media/frame_pacer.h"

#include "media/clock_control.h"
#include "media/sleep_until.h"
#include "media/testing.h"

// In the browser each flip gives the page its turn: it sleeps (a timer of the page) until the
// frame's slot, never waiting awake, and after a stall it still yields once before going on.
namespace {
using SteadyClock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);
}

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
        SleepUntil(now);
        next_ = SteadyClock::now() + kFrame;
    } else {
        SleepUntil(next_);
        next_ += kFrame;
    }
    lastReturn_ = SteadyClock::now();
}
