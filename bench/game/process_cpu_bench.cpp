// Whole-process CPU of the game at 60 frames per second, as a player's machine pays it on a
// desktop without a graphics card: a private Xvfb at 1680 x 1050, SDL's x11 driver with the
// present path the media layer chooses there, sound on SDL's dummy driver (its mixer thread
// runs as with a sound card). 600 frames (10 s) on the real clock, paced and shown, of
//   the title menu (TitleFrame), the pointer moving over the buttons;
//   a round (RoundFrame) with 60 enemies walking, new ones spawned by the game, the crosshair
//   sweeping the screen.
// getrusage over the frames gives the CPU of all threads: per frame, and as a share of one core.
#include "copy_reference.h"
#include "game/game_state.h"
#include "game/round.h"
#include "game/title_menu.h"
#include "game_folder.h"
#include "media/media.h"
#include "media/testing.h"
#include "process_cpu.h"
#include "x_display.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;

void Report(benchmark::State& state, double cpuSeconds, Clock::time_point start)
{
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000.0 / kFrames;
    state.counters["core_percent"] = 100.0 * cpuSeconds / wall;
    state.counters["fps"] = kFrames / wall;
    state.counters["renderer_path"] = screenPresentPath();  // 0 window surface, 1 renderer
}

void BM_ProcessCpuTitleMenu(benchmark::State& state)
{
    EnsureGameStarted();
    screenSetPacing(1);
    screenSetPresenting(1);
    for (auto _ : state) {
        TitleFrame();  // the pace starts here
        const double cpu = ProcessCpuSeconds();
        const auto start = Clock::now();
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            // Back and forth over the button column, as a hand on the mouse does.
            MovePointerTo(400 + (frame * 7) % 400, 500 + (frame * 3) % 300);
            if (TitleFrame() != TitleStep::Continue) std::abort();
        }
        Report(state, ProcessCpuSeconds() - cpu, start);
    }
}

void BM_ProcessCpuRound(benchmark::State& state)
{
    EnsureGameStarted();
    screenSetPacing(1);
    screenSetPresenting(1);
    for (auto _ : state) {
        RoundBegin();
        game.lives = 1'000'000;  // enemies reaching the camp do not end the game
        game.enemies.clear();
        for (int32_t i = 0; i < 60; ++i)
            game.enemies.push_back(Enemy{(i * 97) % 1560 - 400, 330 + (i * 53) % 560, 2, 0, 200 + 35 * (i % 5)});
        RoundFrame();  // the pace starts here
        const double cpu = ProcessCpuSeconds();
        const auto start = Clock::now();
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            MovePointerTo((frame * 41) % 1680, 300 + (frame * 17) % 700);
            if (RoundFrame() != RoundStep::Continue) std::abort();
        }
        Report(state, ProcessCpuSeconds() - cpu, start);
        state.counters["enemies_at_end"] = static_cast<double>(game.enemies.size());
    }
}
}

BENCHMARK(BM_ProcessCpuTitleMenu)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessCpuRound)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    XDisplay server("1680x1050x24");
    if (server.name().empty()) {
        std::fputs("process_cpu_bench: Xvfb could not be started\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    EnterGameFolder("x11");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mediaStop();
    return 0;
}
