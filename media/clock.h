#pragma once
// The millisecond clock of the game. Normally the system's monotonic clock; a test can switch
// to a manual clock that it drives itself (see testing.h).
#include <cstdint>

// Milliseconds since an arbitrary start, wrapping at 2^32.
uint32_t tickCount();
// Pauses the calling thread for the given milliseconds.
void sleepMs(int32_t ms);
