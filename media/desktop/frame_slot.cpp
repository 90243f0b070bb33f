#include "media/frame_pacer.h"
#include "media/sleep_until.h"

#include <thread>

// On the desktop the first frame after a start or a stall goes on at once.
void FramePacer::StartAfresh(SteadyClock::time_point now)
{
    next_ = now + kFrame;
}

// A desktop frame costs little, and the game's pace stays what the tests and the benchmarks
// measure: the frames go on.
void FramePacer::AwaitInput()
{
}

void FramePacer::WaitForSlot()
{
    const auto wake = next_ - wakeMargin_.MarginAfter(SteadyClock::now() - lastReturn_);
    SleepUntil(wake);
    wakeMargin_.Add(SteadyClock::now() - wake);
    // What the margin left: awake, but giving way to any thread that wants the core.
    while (SteadyClock::now() < next_) std::this_thread::yield();
}
