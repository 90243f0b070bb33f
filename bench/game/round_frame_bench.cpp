// The round frame as the game's round loop makes it (RoundFrame: input, background, HUD, red dot
// and crosshair twice, the enemy passes with 60 hit-point labels and 60 enemies, the flip taking
// the changed tiles) at 1680 x 1050, pacing and the showing in the window left out. The layer
// copies back only the places the previous frame drew over the background; whole_background:1
// makes it copy the whole background in every frame, as in the first frame of the round.
#include "copy_reference.h"
#include "game/game_state.h"
#include "game/round.h"
#include "game_folder.h"
#include "media/media.h"
#include "media/testing.h"

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kEnemies = 60;

// Level 3 (the score line shows, the gunner image), 60 enemies spread over the screen. The same
// state before every frame, so that the enemies stay on screen and none is spawned or lost.
void SetRoundState(const std::vector<Enemy>& enemies)
{
    game.level = 3;
    game.score = 12345;
    game.lives = 5;
    game.spawnCountdown = 1000;
    game.enemies = enemies;
}

void BM_RoundFrame(benchmark::State& state)
{
    EnsureGameStarted();
    RoundBegin();
    std::vector<Enemy> enemies;
    for (int32_t i = 0; i < kEnemies; ++i)
        enemies.push_back(Enemy{(i * 97) % 1560, 330 + (i * 53) % 560, 2, 0, 200 + 35 * (i % 5)});
    screenSetPacing(0);
    screenSetPresenting(0);
    SetRoundState(enemies);
    RoundFrame();  // loads the level's enemy image
    const double copyBefore = BackBufferCopyNs();
    std::vector<double> times;
    int32_t frame = 0;
    for (auto _ : state) {
        SetRoundState(enemies);
        // The crosshair sweeps the screen; the gun is not fired, so no timer or sound starts.
        MovePointerTo((frame * 41) % 1680, 300 + (frame * 17) % 700);
        ++frame;
        if (state.range(0) != 0) screenSurface();  // the layer no longer knows what the buffer shows
        const auto t0 = Clock::now();
        if (RoundFrame() != RoundStep::Continue) std::abort();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e9);
    }
    ReportFrames(state, times, copyBefore, BackBufferCopyNs());
    state.counters["enemies"] = static_cast<double>(game.enemies.size());
    screenSetPresenting(1);
    screenSetPacing(1);
}
}

BENCHMARK(BM_RoundFrame)
    ->Name("BM_RoundFrame1680x1050With60Enemies")
    ->ArgName("whole_background")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
