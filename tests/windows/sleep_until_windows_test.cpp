// The frame pacing's sleep on Windows (a waitable timer): never back before its time, however
// short or long the sleep, and at once for a time gone by.
#include "media/sleep_until.h"

#include <gtest/gtest.h>

TEST(WindowsSleepUntil, ReturnsNoEarlierThanAsked)
{
    using namespace std::chrono;
    for (const microseconds wait : {microseconds(50), microseconds(900), microseconds(3000), microseconds(17000)}) {
        const auto deadline = steady_clock::now() + wait;
        SleepUntil(deadline);
        EXPECT_GE(steady_clock::now(), deadline) << wait.count() << " us";
    }
    SleepUntil(steady_clock::time_point{});  // the clock's epoch, long past
}
