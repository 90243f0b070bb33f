#pragma once
// Lets a test choose the random numbers that name temporary files: this test program's own
// getrandom takes values from a queue while it holds any, and asks the kernel otherwise.
#include <cstdint>
#include <deque>

// Each getrandom call takes one value (its bytes, repeated to fill the request).
extern std::deque<uint64_t> fixedRandom;
