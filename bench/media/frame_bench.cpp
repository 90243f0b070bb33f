// The media layer's own share of every frame at 1680 x 1050 under the dummy drivers, beside
// one plain copy of the back buffer timed in the same run:
//   the flip of a frame whose every pixel changed, without the pacing wait: the back buffer
//   compared with the frame shown last and scaled into the dummy driver's 1024 x 768 window
//   surface (the window surface path of a desktop of another size than the screen's);
//   the frame pace: 600 paced flips on the real clock, their intervals beside 1/60 s.
// Whole frames of the game (title menu, round) are timed in bench/game.
#include "copy_reference.h"
#include "media/media.h"
#include "media/testing.h"
#include "process_cpu.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
constexpr int kWidth = 1680;
constexpr int kHeight = 1050;

void OpenScreen()
{
    static const bool opened = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return mediaStart() != 0 && screenOpen(kWidth, kHeight, 32, "Vollbild") != 0;
    }();
    if (!opened) std::abort();
}

void BM_Flip(benchmark::State& state)
{
    OpenScreen();
    screenSetPacing(0);
    const double copyBefore = BackBufferCopyNs();
    std::vector<double> times;
    uint32_t shade = 0;
    for (auto _ : state) {
        // Every pixel changed, as in the first frame of a round: the most a flip hands on.
        const PixelView v = screenSurface();
        std::fill_n(v.pixels, static_cast<std::size_t>(v.pitch) * v.height, ++shade);
        const auto t0 = std::chrono::steady_clock::now();
        screenFlip();
        times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
    }
    ReportFrames(state, times, copyBefore, BackBufferCopyNs());
    screenSetPacing(1);
}

void BM_BackBufferCopy(benchmark::State& state)
{
    OpenScreen();
    const PixelView v = screenSurface();
    const std::size_t bytes = static_cast<std::size_t>(v.pitch) * v.height * 4;
    std::vector<uint32_t> target(bytes / 4);
    for (auto _ : state) {
        std::memcpy(target.data(), v.pixels, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// 600 flips as the game makes them, paced and shown, on the real clock. Reports the median,
// 99th percentile and largest interval between the ends of two flips, how far the run's whole
// length drifts from 600 frames at 60 per second, and the process's CPU over the run as a share
// of one core (nothing is drawn: what the waiting and the flips themselves cost).
void BM_FramePacing(benchmark::State& state)
{
    OpenScreen();
    constexpr int kFlips = 600;
    screenSetPacing(1);
    screenSetPresenting(1);
    for (auto _ : state) {
        std::vector<double> intervals;
        intervals.reserve(kFlips);
        screenFlip();  // the pace starts at this flip
        const double cpu = ProcessCpuSeconds();
        auto last = std::chrono::steady_clock::now();
        const auto start = last;
        for (int i = 0; i < kFlips; ++i) {
            screenFlip();
            const auto now = std::chrono::steady_clock::now();
            intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        const double total = std::chrono::duration<double, std::milli>(last - start).count();
        state.counters["median_ms"] = Median(intervals);
        state.counters["p99_ms"] = Percentile(intervals, 0.99);
        state.counters["max_ms"] = Percentile(intervals, 1.0);
        state.counters["p99_off_ms"] = Percentile(intervals, 0.99) - kRefreshIntervalMs;
        state.counters["drift_ms"] = total - kFlips * kRefreshIntervalMs;
        state.counters["fps"] = kFlips * 1000.0 / total;
        state.counters["core_percent"] = 100.0 * (ProcessCpuSeconds() - cpu) / (total / 1000.0);
    }
}
}

BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Flip)->Name("BM_FlipWholeChangeScaledTo1024x768")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FramePacing)->Name("BM_FramePacing600Flips")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
