#include "media/clock.h"
#include "media/random.h"
#include "media/testing.h"
#include "media/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {
TEST(Random, ZeroGivesZeroAndBothEndsOf250Come)
{
    randomSeed(12345);
    bool sawLow = false, sawHigh = false;
    for (int k = 0; k < 20000; ++k) {
        EXPECT_EQ(randomInt(0), 0);
        const int32_t v = randomInt(250);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 250);
        sawLow |= v == 0;
        sawHigh |= v == 250;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

TEST(Random, RangeIsTheHighWordOfTheProduct)
{
    randomSeed(7);
    std::vector<uint32_t> raw;
    for (int k = 0; k < 50; ++k) raw.push_back(static_cast<uint32_t>(randomInt(-1)));
    randomSeed(7);
    for (uint32_t x : raw) EXPECT_EQ(randomInt(999), static_cast<int32_t>((uint64_t{x} * 1000) >> 32));
}

TEST(Random, FixedSeedGivesAFixedSequence)
{
    // Values of the two-table generator for seed 1, worked out independently of this code.
    randomSeed(1);
    const uint32_t first = static_cast<uint32_t>(randomInt(-1));
    const uint32_t second = static_cast<uint32_t>(randomInt(-1));
    EXPECT_EQ(first, 0xB8C1309Fu);
    EXPECT_EQ(second, 0x2E59857Au);
}

std::atomic<int> gate{0};

int32_t WaitForGate(int32_t)
{
    while (gate.load() == 0) sleepMs(1);
    return 0;
}

int32_t ReturnAtOnce(int32_t)
{
    return 0;
}

TEST(Threads, NumberedFromOneNeverReusedWithARunningTest)
{
    EXPECT_EQ(threadRunning(0), 0);
    EXPECT_EQ(threadStart(nullptr, 0), 0);
    const int32_t first = threadStart(ReturnAtOnce, 0);
    EXPECT_EQ(first, 1);
    while (threadRunning(first) != 0) sleepMs(1);
    gate = 0;
    const int32_t second = threadStart(WaitForGate, 0);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(threadRunning(second), 1);
    EXPECT_EQ(threadStart(ReturnAtOnce, 0), 3);
    gate = 1;
    while (threadRunning(second) != 0) sleepMs(1);
    EXPECT_EQ(threadRunning(second), 0);
    EXPECT_EQ(threadRunning(99), 0);
}

// A timer like the game's fire lock: flag down, three 500 ms periods timed on the tick, flag up.
std::atomic<int> ready{1};

int32_t LockFor(int32_t periods)
{
    ready = 0;
    uint32_t start = tickCount();
    while (periods > 0) {
        if (tickCount() - start >= 500) {
            --periods;
            start = tickCount();
        }
        if (periods > 0) sleepMs(1);
    }
    ready = 1;
    return 0;
}

TEST(ManualClock, WorkersFollowTheDrivenTime)
{
    clockUseManual(1000);
    EXPECT_EQ(tickCount(), 1000u);
    // Under the manual clock a new thread has run up to its first sleep when threadStart returns.
    const int32_t timer = threadStart(LockFor, 3);
    EXPECT_EQ(ready.load(), 0);
    sleepMs(8);  // the driver's own sleep moves the clock
    EXPECT_EQ(tickCount(), 1008u);
    for (int step = 0; step < 1000 && ready.load() == 0; ++step) clockAdvance(4);
    EXPECT_EQ(ready.load(), 1);
    EXPECT_EQ(tickCount(), 2500u);  // three periods of 500 ms from the start
    clockUseReal();
    while (threadRunning(timer) != 0) sleepMs(1);
}
}
