#include "media/frame_pacer.h"

#include "media/clock_control.h"
#include "media/sleep_until.h"
#include "media/testing.h"

#include <thread>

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
        next_ = now + kFrame;
        lastReturn_ = now;
        return;
    }
    const auto wake = next_ - wakeMargin_.MarginAfter(now - lastReturn_);
    SleepUntil(wake);
    wakeMargin_.Add(SteadyClock::now() - wake);
    // What the margin left: awake, but giving way to any thread that wants the core.
    while (SteadyClock::now() < next_) std::this_thread::yield();
    next_ += kFrame;
    lastReturn_ = SteadyClock::now();
}
