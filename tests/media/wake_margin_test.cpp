#include "media/wake_margin.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using namespace std::chrono_literals;
using Duration = WakeMargin::Duration;

struct Case {
    const char* name;
    std::vector<Duration> lateness;  // in order, the rest of the window on time (80 us)
    Duration margin;
};

WakeMargin After(const std::vector<Duration>& lateness)
{
    WakeMargin margin;
    for (int i = 0; i < 100; ++i) margin.Add(80us);
    for (const Duration late : lateness) margin.Add(late);
    return margin;
}

// The margin follows the wake-ups that came clearly late, but no single stall, and never keeps
// the pacer awake for more than 1 ms of a frame.
TEST(WakeMargin, FollowsTheLateWakeUpsWithinItsBounds)
{
    const Case cases[] = {
        {"a punctual timer", {}, 0us},
        {"late within the tolerance", {150us, 190us, 170us}, 0us},
        {"one stall alone", {30ms}, 0us},
        {"two wake-ups 0.9 ms late", {900us, 90us, 900us}, 700us},
        {"late by 0.6 and 1.0 ms", {1000us, 600us}, 400us},
        {"repeated stalls", {30ms, 80us, 40ms}, 1000us},
    };
    for (const Case& c : cases) EXPECT_EQ(After(c.lateness).Margin(), c.margin) << c.name;
}

// A frame that worked long leaves less of its budget to wait awake, and one that worked 1.5 ms
// or more sleeps through.
TEST(WakeMargin, TheFramesWorkComesOffTheAwakeWait)
{
    const WakeMargin margin = After({1200us, 1500us});
    ASSERT_EQ(margin.Margin(), 1000us);
    const struct {
        Duration work, margin;
    } cases[] = {{0us, 1000us}, {300us, 1000us}, {700us, 800us}, {1400us, 100us}, {1500us, 0us}, {20ms, 0us}};
    for (const auto& c : cases) EXPECT_EQ(margin.MarginAfter(c.work), c.margin) << c.work.count() << " ns of work";
    EXPECT_EQ(After({}).MarginAfter(0us), 0us) << "a punctual timer needs no awake wait";
}

// Once the timer keeps time again, the late wake-ups leave the window (about four seconds of
// frames) and the pacer goes back to sleeping through.
TEST(WakeMargin, LateWakeUpsAgeOut)
{
    WakeMargin margin = After({900us, 900us});
    for (int i = 0; i < 254; ++i) margin.Add(80us);
    EXPECT_EQ(margin.Margin(), 700us) << "both are still in the window";
    margin.Add(80us);
    EXPECT_EQ(margin.Margin(), 0us) << "one alone is a stall";
}
}
