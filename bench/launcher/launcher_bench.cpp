// The launcher's start-up as a player meets it: the real program (its own main, built with a
// line that reports the first paint of its window) started as a process in a game folder with
// the generated files, on Qt's offscreen platform, until its window is shown and painted.
// Reported: from main to painted (the figure with the 300 ms target) and from the start of
// the process (loading of the Qt libraries included).
#include "child_process.h"
#include "copy_reference.h"
#include "game_folder_copy.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Fail(const std::string& why)
{
    std::fprintf(stderr, "launcher bench: %s\n", why.c_str());
    std::abort();
}

void EnterLauncherFolder()
{
    static const bool entered = [] {
        EnterGameFolderCopy();
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return true;
    }();
    (void)entered;
}

long long NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct StartTimes {
    double fromProcessMs = 0;
    double fromMainMs = 0;
};

// One start of the launcher, until it reports its first paint and has ended.
StartTimes StartLauncherOnce()
{
    const long long spawned = NowNs();
    const ChildRun run = RunChild(LAUNCHER_PROBE);
    const std::size_t at = run.output.find("krom-launcher-painted ");
    long long mainNs = 0, paintedNs = 0;
    if (at == std::string::npos ||
        std::sscanf(run.output.c_str() + at, "krom-launcher-painted %lld %lld", &mainNs, &paintedNs) != 2)
        Fail("the launcher ended without painting its window: " + run.output);
    if (!run.endedCleanly) Fail("the launcher did not end cleanly");
    return StartTimes{(paintedNs - spawned) / 1e6, (paintedNs - mainNs) / 1e6};
}

void BM_LauncherStart(benchmark::State& state)
{
    EnterLauncherFolder();
    StartLauncherOnce();  // the first start also writes "LocVersion.txt" and warms the page cache
    std::vector<double> fromMain, fromProcess;
    for (auto _ : state) {
        const StartTimes t = StartLauncherOnce();
        state.SetIterationTime(t.fromMainMs / 1000.0);
        fromMain.push_back(t.fromMainMs);
        fromProcess.push_back(t.fromProcessMs);
    }
    ReportStart(state, "main_to_painted_ms", fromMain);
    state.counters["process_to_painted_ms"] = Median(fromProcess);
}
}

BENCHMARK(BM_LauncherStart)->Name("BM_LauncherStartToWindowPainted")->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
