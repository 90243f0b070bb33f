#include "media/sleep_until.h"

#include <cerrno>
#include <ctime>
#include <sys/prctl.h>

namespace {
// The kernel may wake a sleeper this much late to group wake-ups; its default of 50 us is
// a tenth of what frame pacing may be off by, so ask for less.
constexpr unsigned long kTimerSlackNs = 10'000;
}

void SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    // Timer slack belongs to the thread: set once for each thread that sleeps here.
    static thread_local const bool slackSet = prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0) == 0;
    (void)slackSet;
    // The steady clock is CLOCK_MONOTONIC: an absolute wake-up time, so a sleep cut short by a
    // signal is simply started again with the same end, and no time is lost to computing a rest.
    const auto sinceEpoch = deadline.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    timespec end{};
    end.tv_sec = static_cast<time_t>(seconds.count());
    end.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - seconds).count());
    if (end.tv_sec < 0) return;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) {
    }
}
