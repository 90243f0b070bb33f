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

private:
    std::chrono::steady_clock::time_point next_{};
    std::chrono::steady_clock::time_point lastReturn_{};  // the frame's work began here
    WakeMargin wakeMargin_;
    bool started_ = false;
    int manualFrame_ = 0;
};
