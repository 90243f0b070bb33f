/*
 * Runs the fire lock across two threads. The timer thread counts periods against tickCount and
 * sleeps out each remainder, while the main thread reads fireReady. Both sides reach game's plain
 * fields through atomic_ref, so neither sees a torn value.
 */
#include "game/fire_lock.h"

#include "game/game_state.h"
#include "media/media.h"

#include <atomic>

namespace {
void SetTimerStartTick(uint32_t tick)
{
    std::atomic_ref<uint32_t>(game.timerStartTick).store(tick);
}
}

int32_t FireReady()
{
    return std::atomic_ref<int32_t>(game.fireReady).load();
}

void SetFireReady(int32_t value)
{
    std::atomic_ref<int32_t>(game.fireReady).store(value);
}

uint32_t TimerStartTick()
{
    return std::atomic_ref<uint32_t>(game.timerStartTick).load();
}

int32_t FireLockTimer(int32_t periods)
{
    SetFireReady(0);
    // timerPeriodMs is set at start-up, before any timer runs, and never changed.
    const uint32_t period = game.timerPeriodMs > 0 ? static_cast<uint32_t>(game.timerPeriodMs) : 0;
    SetTimerStartTick(tickCount());
    while (periods > 0) {
        const uint32_t now = tickCount();
        // Unsigned subtraction stays right when the tick count wraps: with a start of 4294967290
        // and now at 6, elapsed is 12.
        const uint32_t elapsed = now - TimerStartTick();
        if (elapsed >= period) {
            --periods;
            SetTimerStartTick(now);
        } else {
            // Sleeping until the period ends keeps its timing and frees the core.
            sleepMs(static_cast<int32_t>(period - elapsed));
        }
    }
    SetFireReady(1);
    return 0;
}

int32_t StartFireLock(int32_t periods)
{
    SetFireReady(0);
    const int32_t number = threadStart(FireLockTimer, periods);
    // With no thread running, nothing else would raise fireReady again, so it is raised here.
    if (number == 0) SetFireReady(1);
    return number;
}
