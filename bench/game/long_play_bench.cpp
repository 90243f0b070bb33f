// Memory over a long play: the game's own round (RoundFrame) played by a bot on a private Xvfb
// of 1680 x 1050 with the default 800 x 600 screen, which the desktop shows scaled, paced at 60
// frames per second and shown through the present path the media layer chooses there; sound
// on SDL's dummy driver (its mixer thread runs as with a sound card). The bot aims at the enemy
// nearest the camp, holds the button and presses U every 2 s. When a game ends (the sixth enemy
// in the camp) its record is kept as the game keeps it, and the next game starts in the same
// process, where the game program would end and the player start it again: so one process
// plays for the whole time.
//
// Every SAMPLE seconds: the whole process's resident memory (VmRSS) and what the C library's
// heap holds in use, the games and kills so far. At the end: the least-squares slope of both
// after the warm-up, in KB per minute, and their spread (largest less smallest) after it.
//
//   long_play_bench [MINUTES [WARM_UP_MINUTES [SAMPLE_SECONDS]]]   default 30 5 10
//
// MINUTES may be a fraction (0.5 for a quick check); the warm-up is then at most a third of it.
#include "game/game_over.h"
#include "game/game_state.h"
#include "game/round.h"
#include "game/startup.h"
#include "game_folder.h"
#include "media/media.h"
#include "media/testing.h"
#include "x_display.h"

#include "common/codec.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <optional>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int32_t kUpgradeEveryFrames = 120;  // 2 s

struct Sample {
    double minute = 0;
    long residentKb = 0;
    long heapKb = 0;
};

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

long HeapKb()
{
    return static_cast<long>(mallinfo2().uordblks / 1024);
}

// Slope of value over minute, least squares, per minute.
double Slope(const std::vector<Sample>& samples, long Sample::*value)
{
    const double n = static_cast<double>(samples.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        const double y = static_cast<double>(s.*value);
        sx += s.minute;
        sy += y;
        sxx += s.minute * s.minute;
        sxy += s.minute * y;
    }
    const double d = n * sxx - sx * sx;
    return d > 0 ? (n * sxy - sx * sy) / d : 0;
}

long Spread(const std::vector<Sample>& samples, long Sample::*value)
{
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end(),
                                                 [value](const Sample& a, const Sample& b) { return a.*value < b.*value; });
    return samples.empty() ? 0 : (*high).*value - (*low).*value;
}

// The bot's aim for this frame: the top-left of the enemy that walked furthest, inside the
// screen (the crosshair hits where its corner lies on the enemy).
void Aim()
{
    const Enemy* target = nullptr;
    for (const Enemy& e : game.enemies)
        if (e.x >= 0 && e.x < screenWidth() && (target == nullptr || e.x > target->x)) target = &e;
    if (target != nullptr) MovePointerTo(target->x + 8 + target->speed, target->y + 8);
}
}

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30.0;
    const double warmUp = std::min(argc > 2 ? std::atof(argv[2]) : 5.0, minutes / 3);
    const double sampleSeconds = argc > 3 ? std::atof(argv[3]) : 10.0;
    if (!(minutes > 0) || !(sampleSeconds > 0)) {
        std::fputs("usage: long_play_bench [MINUTES [WARM_UP_MINUTES [SAMPLE_SECONDS]]]\n", stderr);
        return 2;
    }
    std::optional<XDisplay> server("1680x1050x24");
    if (server->name().empty()) {
        std::fputs("long_play_bench: Xvfb could not be started\n", stderr);
        return 1;
    }
    setenv("DISPLAY", server->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    EnterGameFolder("x11");
    // The default screen: what every new player starts with.
    std::ofstream("Data.krm", std::ios::binary) << EncodeText("0", codecKey) << "\r\n";
    if (mediaStart() == 0) return 1;
    AnswerNameDialog();
    if (StartUp() == 0) {
        std::fputs("long_play_bench: the game did not start\n", stderr);
        return 1;
    }
    std::printf("# long play on Xvfb 1680x1050, screen %dx%d, present path %s\n", screenWidth(), screenHeight(),
                screenPresentPath() == 1 ? "renderer" : "window surface");
    std::printf("# minute resident_kb heap_kb games kills level\n");

    std::vector<Sample> samples;
    int32_t games = 0;
    int64_t kills = 0;
    const auto start = Clock::now();
    auto nextSample = start;
    RoundBegin();
    for (int64_t frame = 0;; ++frame) {
        const auto now = Clock::now();
        const double minute = std::chrono::duration<double>(now - start).count() / 60;
        if (now >= nextSample) {
            const Sample s{minute, ResidentKb(), HeapKb()};
            samples.push_back(s);
            std::printf("%.2f %ld %ld %d %lld %d\n", s.minute, s.residentKb, s.heapKb, games,
                        static_cast<long long>(kills + game.kills), game.level);
            std::fflush(stdout);
            nextSample += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sampleSeconds));
        }
        if (minute >= minutes) break;
        Aim();
        // Held from the first reading on (a press before the mouse was taken counts for nothing).
        if (mouseButton(1) == 0) inputInjectMouseButton(1, 1);
        const bool upgrade = frame % kUpgradeEveryFrames == 0;
        if (upgrade) inputInjectKey(kKeyU, 1);
        const RoundStep step = RoundFrame();
        if (upgrade) inputInjectKey(kKeyU, 0);
        if (step == RoundStep::GameOver) {
            ++games;
            kills += game.kills;
            KeepRecord(game);
            SetStartValues();
            RoundBegin();
        } else if (step == RoundStep::Exit) {
            std::fputs("long_play_bench: the round ended on Escape\n", stderr);
            return 1;
        }
    }

    std::vector<Sample> settled;
    for (const Sample& s : samples)
        if (s.minute >= warmUp) settled.push_back(s);
    std::printf("# after the first %.1f minutes (%zu samples): resident %+.1f KB/min, spread %ld KB; heap in use "
                "%+.1f KB/min, spread %ld KB\n",
                warmUp, settled.size(), Slope(settled, &Sample::residentKb), Spread(settled, &Sample::residentKb),
                Slope(settled, &Sample::heapKb), Spread(settled, &Sample::heapKb));
    std::printf("# %d games ended, %lld kills in all\n", games, static_cast<long long>(kills + game.kills));
    std::fflush(stdout);
    // Without the layer's end: a fire-lock timer may still count on its own thread.
    server.reset();
    std::_Exit(0);
}
