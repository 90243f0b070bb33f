#pragma once
// The browser build's worker threads: without cross-origin isolation a page has no threads, so
// each worker is a fiber on the one thread the page has. A worker runs until it sleeps; the
// frame loop's sleeps give the browser its turn and then run the workers whose sleep has ended.
#include <chrono>

// True while the calling code runs on a worker.
bool InWorker();
// Parks the calling worker until the deadline; the main code goes on meanwhile.
void WorkerSleepUntil(std::chrono::steady_clock::time_point deadline);
// Main code only: runs each worker whose sleep has ended until it sleeps again or ends.
void RunDueWorkers();
// True while any worker has not ended: the main code then keeps waking for it.
bool WorkersRunning();
