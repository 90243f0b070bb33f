// The title frame as the game's title loop makes it (TitleFrame: input, TitleMenu with the
// stretched background redrawn where the last frame drew over it, buttons and pointer, the flip
// taking the changed tiles) at 1680 x 1050, the pointer moving over the menu, pacing and the
// showing in the window left out. Beside it the stretched drawing alone, whole, at each screen
// size, shrinking and enlarging.
#include "copy_reference.h"
#include "game/game_state.h"
#include "game/stretched_sprite.h"
#include "game/title_menu.h"
#include "game_folder.h"
#include "media/media.h"
#include "media/testing.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void BM_TitleFrame(benchmark::State& state)
{
    EnsureGameStarted();
    screenSetPacing(0);
    screenSetPresenting(0);
    const double copyBefore = BackBufferCopyNs();
    std::vector<double> times;
    int32_t frame = 0;
    for (auto _ : state) {
        // Across the button column and the off button, hovering some of the time.
        MovePointerTo((frame * 37) % 1680, (frame * 13) % 1050);
        ++frame;
        const auto t0 = Clock::now();
        if (TitleFrame() != TitleStep::Continue) std::abort();
        const double seconds = Seconds(t0, Clock::now());
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e9);
    }
    ReportFrames(state, times, copyBefore, BackBufferCopyNs());
    screenSetPresenting(1);
    screenSetPacing(1);
}

// DisplayStretchedSprite of the menu background into a rectangle of the given size at (0, 0)
// (a larger one is cut off at the screen's edge); range(2) != 0 for the keyed form. copies is
// against a copy of the whole back buffer, copies_per_area against a copy of as many pixels as
// were drawn.
void BM_StretchedBackground(benchmark::State& state)
{
    EnsureGameStarted();
    const auto width = static_cast<int32_t>(state.range(0));
    const auto height = static_cast<int32_t>(state.range(1));
    const auto transparent = static_cast<int32_t>(state.range(2));
    const double copyBefore = BackBufferCopyNs();
    std::vector<double> times;
    for (auto _ : state) {
        // Drawn whole each time: the layer forgets that the screen shows it already, as after
        // any drawing of the game's own (else an opaque background over the whole screen
        // redraws only what was drawn over it since).
        screenSurface();
        const auto t0 = Clock::now();
        DisplayStretchedSprite(menuImages.menuBackground, 0, 0, width, height, transparent);
        const double seconds = Seconds(t0, Clock::now());
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e9);
    }
    ReportFrames(state, times, copyBefore, BackBufferCopyNs());
    const double drawn = static_cast<double>(std::min(width, screenWidth())) * std::min(height, screenHeight());
    state.counters["copies_per_area"] =
        state.counters["copies"] * (static_cast<double>(screenWidth()) * screenHeight()) / drawn;
}
}

BENCHMARK(BM_TitleFrame)->Name("BM_TitleFrame1680x1050")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchedBackground)
    ->ArgNames({"w", "h", "keyed"})
    ->Args({1680, 1050, 0})
    ->Args({1024, 768, 0})
    ->Args({800, 600, 0})
    ->Args({2520, 1575, 0})
    ->Args({1680, 1050, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
