#include "media/sleep_until.h"

#include "media/web/cooperative_workers.h"
#include "media/web/sound_rest.h"

#include <emscripten.h>

#include <algorithm>

namespace {
// Gives the page its turn for at least ms milliseconds (none: just the turn), and resumes the
// game from the timer's or the message's own callback: one task of the page's a frame, with
// nothing waiting after it (a wait resumed through a promise costs the page another task, which
// the browser holds to 4 ms, in every frame). The game may end (exit) in what it runs then; the
// runtime's callback wrapper takes that as its own. A timer set from a timer's callback is held
// to at least 4 ms once such callbacks nest, and each frame's wait starts from the last one: so
// a shorter wait first takes the turn through a message to the page itself (never held back),
// and sets its timer from there, where it runs to the millisecond.
// The JavaScript of the page: clang-format would read it as C++.
// clang-format off
EM_JS(void, PageWait, (double ms), {
    return Asyncify.handleSleep(wakeUp => {
        if (!Module.kromTurn) {
            const channel = new MessageChannel();
            const waiting = [];
            channel.port1.onmessage = () => waiting.shift()();
            Module.kromTurn = then => { waiting.push(then); channel.port2.postMessage(0); };
        }
        if (ms >= 4) safeSetTimeout(wakeUp, Math.ceil(ms));
        else if (ms > 0) Module.kromTurn(() => safeSetTimeout(wakeUp, Math.ceil(ms)));
        else Module.kromTurn(() => callUserCallback(wakeUp));
    });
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
