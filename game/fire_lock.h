#pragma once
// The fire-lock timer: a worker thread that holds the gun locked (fireReady 0) for a number of
// periods of timerPeriodMs. The main thread and the timer share fireReady and timerStartTick
// only through the accessors below, which access the plain fields atomically.
#include <cstdint>

// Thread procedure: fireReady 0, then periods times timerPeriodMs on the game clock, each timed
// from the end of the one before, then fireReady 1. Returns 0.
int32_t FireLockTimer(int32_t periods);

// Lowers fireReady at once and starts FireLockTimer(periods) as a thread, so that a shot locks
// the gun before the next enemy of the same pass is tested. Returns the thread number, or 0
// when no thread could be made (the gun then stays ready rather than locked for good).
int32_t StartFireLock(int32_t periods);

int32_t FireReady();
void SetFireReady(int32_t value);
uint32_t TimerStartTick();
