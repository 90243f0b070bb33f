// The game's start-up as a player meets it, each in a fresh process (this program started
// again as a child): from its first step (media systems) through the name dialog, answered at
// once by an injected Enter, the screen of "Data.krm" (1680 x 1050), the media files and the
// start values, to the first title frame shown. Beside it the part spent loading the media
// files: LoadGameMedia called again right after in the same process, under the same conditions
// (fresh memory; the files in the page cache, as from the second game start on).
//
// This file also holds game_bench's main: Google Benchmark's, unless the process is such a child.
#include "child_process.h"
#include "copy_reference.h"
#include "game/startup.h"
#include "game/title_menu.h"
#include "game_folder.h"
#include "media/media.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr const char* kOneStartUp = "KROM_BENCH_ONE_START_UP";

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// In the child: one start-up in the current folder; writes "start-up <ms> <loading ms>".
int OneStartUp()
{
    const auto t0 = Clock::now();
    // StartUp begins with mediaStart; started here first, so that the Enter for the dialog
    // can be queued. StartUp's own call then returns at once.
    if (mediaStart() == 0) return 1;
    AnswerNameDialog();
    if (StartUp() == 0 || TitleFrame() != TitleStep::Continue) return 1;
    const auto t1 = Clock::now();
    LoadGameMedia();
    const auto t2 = Clock::now();
    std::printf("start-up %f %f\n", Ms(t0, t1), Ms(t1, t2));
    std::fflush(stdout);
    // The end of the program is not timed: leave without waiting for the sound thread.
    std::_Exit(0);
}

void BM_StartUp(benchmark::State& state)
{
    EnterGameFolder();
    std::vector<double> startUp, loading;
    for (auto _ : state) {
        const ChildRun run = RunChild("/proc/self/exe", {std::string(kOneStartUp) + "=1"});
        double ms = 0, loadingMs = 0;
        if (!run.endedCleanly || std::sscanf(run.output.c_str(), "start-up %lf %lf", &ms, &loadingMs) != 2) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
        startUp.push_back(ms);
        loading.push_back(loadingMs);
    }
    ReportStart(state, "startup_ms", startUp);
    state.counters["media_loading_ms"] = Median(loading);
}
}

BENCHMARK(BM_StartUp)->Name("BM_StartUpToFirstTitleFrame")->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (std::getenv(kOneStartUp) != nullptr) return OneStartUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
