#include "media/sleep_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <thread>

namespace {
void Ignore(int) {}

// A signal handled while the frame pacing sleeps (a profiler's, a debugger's, a terminal
// resized) must not end the sleep early: the flip would come before its slot.
TEST(SleepUntil, ASignalDoesNotEndItEarly)
{
    struct sigaction action {};
    action.sa_handler = Ignore;  // no SA_RESTART: the sleep is interrupted with EINTR
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    const pthread_t sleeper = pthread_self();
    std::thread interrupter([sleeper] {
        for (int i = 0; i < 5; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pthread_kill(sleeper, SIGUSR1);
        }
    });
    SleepUntil(deadline);
    const auto woke = std::chrono::steady_clock::now();
    interrupter.join();
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_GE(woke, deadline);
}

TEST(SleepUntil, APassedTimeReturns)
{
    const auto before = std::chrono::steady_clock::now();
    SleepUntil(before - std::chrono::seconds(1));
    SleepUntil(std::chrono::steady_clock::time_point{});  // the clock's epoch, long past
    EXPECT_GE(std::chrono::steady_clock::now(), before);
}
}
