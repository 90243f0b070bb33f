#pragma once
// The clock's side of worker threads and frame pacing (inside the layer only).
#include <cstdint>

// Worker threads are counted, so that a manual clock can wait until they are asleep again.
void ClockWorkerBegin();
void ClockWorkerEnd();
// Under a manual clock, waits (boundedly) until every worker sleeps or has ended.
void ClockSettle();
// True while a test drives the clock.
bool ClockIsManual();
