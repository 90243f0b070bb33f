#pragma once
// The game's random numbers: a lagged two-table generator, seeded once from the thread id and
// the tick count at the first draw. Used from the main thread only.
#include <cstdint>

// A uniform integer from 0 to max inclusive (max -1 gives the full 32-bit range).
int32_t randomInt(int32_t max);
// Seeds the generator with a fixed value, so that a run can be repeated.
void randomSeed(uint32_t seed);
