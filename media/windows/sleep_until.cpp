#include "media/sleep_until.h"

#include <windows.h>

#include <thread>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {
// One waitable timer for each thread that sleeps here: a high-resolution one where Windows has
// them (10 and later), else a plain one, whose wake-ups keep to the system's timer period.
struct ThreadTimer {
    HANDLE handle = nullptr;
    ThreadTimer()
    {
        handle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        if (handle == nullptr) handle = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    }
    ~ThreadTimer()
    {
        if (handle != nullptr) CloseHandle(handle);
    }
};
}

void SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    static thread_local ThreadTimer timer;
    // A timer may fire a little early against the steady clock: sleep again for what is left.
    for (;;) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return;
        if (timer.handle == nullptr) {
            std::this_thread::sleep_for(left);
            continue;
        }
        LARGE_INTEGER due;
        // Relative, in units of 100 ns (negative), rounded up.
        due.QuadPart = -((std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() + 99) / 100);
        if (!SetWaitableTimer(timer.handle, &due, 0, nullptr, nullptr, FALSE)) {
            std::this_thread::sleep_for(left);
            continue;
        }
        WaitForSingleObject(timer.handle, INFINITE);
    }
}
