#include "media/sleep_until.h"

#include "media/web/cooperative_workers.h"
#include "media/web/sound_rest.h"

#include <emscripten.h>

#include <algorithm>

namespace {
// Gives the page its turn for at least ms milliseconds (none: just the turn). A timer set from a
// timer's callback is held to at least 4 ms by the browser once such callbacks nest, and each
// frame's wait starts from the last one: so a shorter wait first takes the turn through a
// message to the page itself (never held back), and sets its timer from there, where it runs to
// the millisecond. A longer one is the timer alone: one task of the page's a frame, not two.
// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
EM_ASYNC_JS(void, PageWait, (double ms), {
    if (!Module.kromTurn) {
        const channel = new MessageChannel();
        const waiting = [];
        channel.port1.onmessage = () => waiting.shift()();
        Module.kromTurn = () => new Promise(resolve => { waiting.push(resolve); channel.port2.postMessage(0); });
    }
    if (ms < 4) await Module.kromTurn();
    if (ms > 0) await new Promise(resolve => setTimeout(resolve, Math.ceil(ms)));
});
// clang-format on
}

// The page has one thread: a worker parks, and the main code gives the browser its turn (at
// least once, so a frame loop never holds the page) and runs the workers that are due.
void SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    if (InWorker()) {
        WorkerSleepUntil(deadline);
        return;
    }
    RestSoundWhenSilent();
    do {
        const auto rest = duration<double, std::milli>(deadline - steady_clock::now());
        PageWait(std::max(rest.count(), 0.0));
        RunDueWorkers();
    } while (steady_clock::now() < deadline);
}
