#include "media/sleep_until.h"

#include "media/web/cooperative_workers.h"

#include <emscripten.h>

#include <algorithm>

// The page has one thread: a worker parks, and the main code gives the browser its turn (at
// least once, so a frame loop never holds the page) and runs the workers that are due.
void SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    if (InWorker()) {
        WorkerSleepUntil(deadline);
        return;
    }
    do {
        const auto rest = ceil<milliseconds>(deadline - steady_clock::now());
        emscripten_sleep(static_cast<unsigned>(std::max<milliseconds::rep>(rest.count(), 0)));
        RunDueWorkers();
    } while (steady_clock::now() < deadline);
}
