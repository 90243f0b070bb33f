#pragma once
// Sleeps the calling thread until a point on the steady clock, without spinning, returning no
// earlier than that point (signals included). The platform's form lives in its own file.
#include <chrono>

void SleepUntil(std::chrono::steady_clock::time_point deadline);
