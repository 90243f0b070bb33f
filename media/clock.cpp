#include "media/clock.h"

#include "media/clock_control.h"
#include "media/sleep_until.h"
#include "media/testing.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point realStart = SteadyClock::now();

// How long an advance waits for woken workers at most: a worker that polls the clock without
// sleeping would otherwise hold the test up for ever.
constexpr auto kSettleLimit = std::chrono::milliseconds(500);

std::mutex mutex;
std::condition_variable changed;
bool manual = false;
uint64_t now = 0;  // manual time; only the low 32 bits are shown
std::thread::id driver;
int workersAlive = 0;
std::vector<uint64_t> sleeperEnds;  // end times of workers waiting in sleepMs

int SleepersStillWaiting()
{
    int n = 0;
    for (uint64_t end : sleeperEnds) n += end > now ? 1 : 0;
    return n;
}

void SettleLocked(std::unique_lock<std::mutex>& lock)
{
    changed.wait_for(lock, kSettleLimit, [] { return !manual || SleepersStillWaiting() >= workersAlive; });
}

void AdvanceLocked(std::unique_lock<std::mutex>& lock, uint64_t ms)
{
    now += ms;
    changed.notify_all();
    SettleLocked(lock);
}
}

uint32_t tickCount()
{
    {
        std::lock_guard lock(mutex);
        if (manual) return static_cast<uint32_t>(now);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - realStart);
    return static_cast<uint32_t>(ms.count());
}

void sleepMs(int32_t ms)
{
    std::unique_lock lock(mutex);
    if (!manual) {
        lock.unlock();
        // The platform's sleep: in a browser a worker's sleep must let the main code go on.
        if (ms <= 0) std::this_thread::yield();
        else SleepUntil(SteadyClock::now() + std::chrono::milliseconds(ms));
        return;
    }
    const uint64_t length = ms > 0 ? static_cast<uint64_t>(ms) : 0;
    if (std::this_thread::get_id() == driver) {
        AdvanceLocked(lock, length);
        return;
    }
    const uint64_t end = now + length;
    sleeperEnds.push_back(end);
    changed.notify_all();
    changed.wait(lock, [end] { return !manual || now >= end; });
    sleeperEnds.erase(std::find(sleeperEnds.begin(), sleeperEnds.end(), end));
}

void clockUseManual(uint32_t startTick)
{
    std::lock_guard lock(mutex);
    manual = true;
    now = startTick;
    driver = std::this_thread::get_id();
    changed.notify_all();
}

void clockAdvance(uint32_t ms)
{
    std::unique_lock lock(mutex);
    if (manual) AdvanceLocked(lock, ms);
}

void clockUseReal()
{
    std::lock_guard lock(mutex);
    manual = false;
    changed.notify_all();
}

void ClockSettle()
{
    std::unique_lock lock(mutex);
    if (manual) SettleLocked(lock);
}

bool ClockIsManual()
{
    std::lock_guard lock(mutex);
    return manual;
}

void ClockWorkerBegin()
{
    std::lock_guard lock(mutex);
    ++workersAlive;
}

void ClockWorkerEnd()
{
    std::lock_guard lock(mutex);
    --workersAlive;
    changed.notify_all();
}
