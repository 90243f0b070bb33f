#pragma once
// How early the frame pacer wakes before a frame's slot, learnt from how late this machine's
// timer has woken it of late. Where sleeps end some tens of microseconds late (a desktop) the
// margin is zero and the pacer only sleeps. Where a few wake-ups in a hundred come most of a
// millisecond late (a virtual machine, a coarse timer), it wakes that much earlier and waits
// the rest awake, so frames keep within 0.5 ms of their slot. The awake wait is at most 1 ms,
// and no more than the frame's work leaves of 1.5 ms: a frame costs the process at most 9 % of
// a core for its work and its wait together, unless the work alone takes more.
#include <array>
#include <chrono>
#include <cstddef>

class WakeMargin {
public:
    using Duration = std::chrono::nanoseconds;

    // Notes how long after its wake-up time a sleep ended.
    void Add(Duration lateness);
    // How long before the slot to wake next, the timer's lateness alone.
    Duration Margin() const { return margin_; }
    // The same after a frame whose work took `work`, within the frame's awake budget.
    Duration MarginAfter(Duration work) const;

private:
    // About four seconds of frames.
    std::array<Duration, 256> recent_{};
    std::size_t next_ = 0;
    Duration margin_{0};
};
