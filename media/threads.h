#pragma once
// Worker threads numbered from 1, never reused, with a test whether one still runs.
#include <cstdint>

using ThreadProcedure = int32_t (*)(int32_t argument);

// Starts the procedure on a new thread. Returns its number, or 0 if no thread could be made.
int32_t threadStart(ThreadProcedure procedure, int32_t argument);
// 1 while the numbered thread runs, 0 once it ended or for a number that names no thread.
int32_t threadRunning(int32_t number);
