// The game's start-up as a player meets it: from its first step (media systems) through the
// name dialog, answered at once by an injected Enter, the screen of "Data.krm" (1680 x 1050),
// the media files and the start values, to the first title frame shown. Beside it the part
// spent loading the media files: LoadGameMedia called again right after, under the same
// conditions (the files are then in the page cache, as they are from the second game start on).
#include "copy_reference.h"
#include "game/startup.h"
#include "game/title_menu.h"
#include "game_folder.h"
#include "media/media.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void BM_StartUp(benchmark::State& state)
{
    EnterGameFolder();
    std::vector<double> startUp, loading;
    double copyNs = 0;
    for (auto _ : state) {
        mediaStop();
        const auto t0 = Clock::now();
        // StartUp begins with mediaStart; started here first, so that the Enter for the dialog
        // can be queued. StartUp's own call then returns at once.
        if (mediaStart() == 0) std::abort();
        AnswerNameDialog();
        if (StartUp() == 0 || TitleFrame() != TitleStep::Continue) std::abort();
        const auto t1 = Clock::now();
        LoadGameMedia();
        const auto t2 = Clock::now();
        state.SetIterationTime(Ms(t0, t1) / 1000.0);
        startUp.push_back(Ms(t0, t1));
        loading.push_back(Ms(t1, t2));
        copyNs = BackBufferCopyNs();
    }
    const double median = Median(startUp);
    state.counters["startup_ms"] = median;
    state.counters["media_loading_ms"] = Median(loading);
    state.counters["copies"] = median * 1e6 / copyNs;
    state.counters["refresh_intervals"] = median / kRefreshIntervalMs;
}
}

BENCHMARK(BM_StartUp)->Name("BM_StartUpToFirstTitleFrame")->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
