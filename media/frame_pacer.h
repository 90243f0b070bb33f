#pragma once
// Holds the flip to 60 frames per second: each wait sleeps until the next slot on the steady
// clock (an absolute wake-up time), or, where this machine's timer wakes late now and then,
// until a margin before it and waits the margin out awake (see WakeMargin). After a stall (a
// slot missed by more than two frames) the pace starts afresh instead of rushing frames to
// catch up. Under a manual clock each wait moves the clock on by one frame (17, 17, 16 ms).
#include "media/wake_margin.h"

#include <chrono>

class FramePacer {
public:
    void Reset();
    void Wait();
    // Wait for a frame that showed nothing new and that only input changes: where the platform
    // can sleep until input, with no input during the wait it sleeps on until the next input.
    void WaitStill();

private:
    using SteadyClock = std::chrono::steady_clock;
    static constexpr auto kFrame = std::chrono::nanoseconds(1'000'000'000 / 60);

    // The platform's part (desktop/ or web/frame_slot.cpp): how the first frame after a start or
    // a stall sets the pace, and how a wait reaches the next slot.
    void StartAfresh(SteadyClock::time_point now);
    void WaitForSlot();
    // After a slot's wait with no input in it: sleeps until the next input where the platform
    // can, or returns at once.
    void AwaitInput();

    SteadyClock::time_point next_{};
    SteadyClock::time_point lastReturn_{};  // the frame's work began here
    WakeMargin wakeMargin_;
    bool started_ = false;
    int manualFrame_ = 0;
};
