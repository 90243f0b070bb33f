// Cost of whole frames at 1680 x 1050 under the dummy drivers, each also as a multiple of one
// plain copy of the back buffer timed in the same run:
//   round frame: opaque full-screen background, 30 transparent 64 x 96 sprites, 10 HUD texts,
//                then the flip's upload without the pacing wait;
//   title frame: a background stretched over the whole screen, four buttons and the pointer,
//                then the same flip.
// The frames leave out the drawing of the texture into the window: under the dummy driver that
// is a software scaling into a window nobody sees, done by the display card on a real screen.
// BM_FlipWithSoftwarePresent shows what that drawing costs here.
#include "media/media.h"
#include "media/testing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 1680;
constexpr int kHeight = 1050;

void Put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A 24-bit bitmap; colour(x, y) gives 0xRRGGBB.
template <typename Colour>
std::string WriteBitmap(const std::string& name, int w, int h, Colour colour)
{
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> b(54 + stride * h, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, w);
    Put32(b, 22, h);
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            uint8_t* p = b.data() + 54 + stride * (h - 1 - y) + 3 * x;
            p[0] = c & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = (c >> 16) & 0xFF;
        }
    const auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return path.string();
}

struct Scene {
    int32_t background = 0;
    int32_t title = 0;
    int32_t enemy = 0;
    int32_t button = 0;
    int32_t pointer = 0;
};

Scene& TheScene()
{
    static Scene scene = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Scene s;
        if (mediaStart() == 0 || screenOpen(kWidth, kHeight, 32, "Vollbild") == 0) std::abort();
        screenSetPacing(0);
        screenSetPresenting(0);
        s.background = spriteLoad(-1, WriteBitmap("krom_bench_back.bmp", kWidth, kHeight, [](int x, int y) {
            return static_cast<uint32_t>(0x204000 + (x & 0xFF) + ((y & 0x3F) << 8));
        }), 0);
        s.title = spriteLoad(-1, WriteBitmap("krom_bench_title.bmp", 800, 600, [](int x, int y) {
            return static_cast<uint32_t>(0x100000 * (x % 15) + y);
        }), 0);
        // An enemy on a black key: a body with a black margin around it.
        s.enemy = spriteLoad(-1, WriteBitmap("krom_bench_enemy.bmp", 64, 96, [](int x, int y) {
            return x > 8 && x < 56 && y > 4 ? 0x5A6B3Cu : 0u;
        }), 0);
        s.button = spriteLoad(-1, WriteBitmap("krom_bench_button.bmp", 200, 60, [](int x, int y) {
            return x < 4 || y < 4 ? 0u : 0x808890u;
        }), 0);
        s.pointer = spriteLoad(-1, WriteBitmap("krom_bench_pointer.bmp", 32, 32, [](int x, int y) {
            return x == y || x == 16 ? 0xE00000u : 0u;
        }), 0);
        if (!s.background || !s.title || !s.enemy || !s.button || !s.pointer) std::abort();
        return s;
    }();
    return scene;
}

double Median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Times of plain copies of the back buffer, in nanoseconds.
void TimeCopies(std::vector<double>& times)
{
    const PixelView v = screenSurface();
    const std::size_t bytes = static_cast<std::size_t>(v.pitch) * v.height * 4;
    static std::vector<uint32_t> target(bytes / 4);
    for (int i = 0; i < 31; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(target.data(), v.pixels, bytes);
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
}

// The stretched draw the title menu needs, done through the read-only accessors: nearest
// neighbour, as a stand-in for the game's own stretched drawing.
void DrawStretched(int32_t sprite, int x, int y, int w, int h)
{
    const SpriteView s = spriteView(sprite);
    const PixelView d = screenSurface();
    for (int row = std::max(0, -y); row < h && y + row < d.height; ++row) {
        const uint32_t* src = s.pixels + static_cast<std::size_t>(s.clipTop + row * s.height / h) * s.pitch + s.clipLeft;
        uint32_t* dst = d.pixels + static_cast<std::size_t>(y + row) * d.pitch + x;
        const uint32_t step = (static_cast<uint32_t>(s.width) << 16) / w;
        uint32_t at = 0;
        for (int col = 0; col < w && x + col < d.width; ++col, at += step) dst[col] = src[at >> 16];
    }
}

void RoundFrame(const Scene& s, int frame)
{
    spriteDraw(s.background, 0, 0);
    const int32_t out = screenDrawingOutput();
    drawStart(out);
    drawFrontColor(colorRgb(255, 0, 0));
    drawBackColor(colorRgb(255, 255, 255));
    drawCircle(840, 525, 3);
    const std::string n = std::to_string(frame % 1000);
    std::string score = "SCORE: ";
    score += n;
    std::string kills = "KILLS: ";
    kills += n;
    drawText(10, 10, score);
    drawText(10, 30, "LEVEL: 3");
    drawText(10, 50, kills);
    drawText(10, 70, "LIFES: 5");
    drawText(100, 30, "AMMO: 7");
    drawText(100, 50, "WEAPON'S-LEVEL: 2");
    drawText(390, 10, "UPGRADE COST: 3000");
    drawBackColor(colorRgb(255, 255, 0));
    drawText(390, 30, "PRESS 'U' TO UPDATE YOUR WEAPON");
    drawBackColor(colorRgb(255, 255, 255));
    drawText(200, 300, "100");
    drawText(600, 500, "135");
    drawStop();
    for (int i = 0; i < 30; ++i) spriteDrawTransparent(s.enemy, (i * 173 + frame) % (kWidth + 64) - 64, 200 + (i * 97) % 700);
    screenFlip();
}

void TitleFrame(const Scene& s, int frame)
{
    DrawStretched(s.title, 0, 0, kWidth, kHeight);
    for (int i = 0; i < 4; ++i) spriteDrawTransparent(s.button, 740, 400 + 90 * i);
    spriteDrawTransparent(s.pointer, frame % kWidth, 500);
    screenFlip();
}

template <void (*Frame)(const Scene&, int), bool kPresent = false>
void BM_Frame(benchmark::State& state)
{
    const Scene& scene = TheScene();
    screenSetPresenting(kPresent ? 1 : 0);
    // Copies timed before and after the frames, so that both see the same machine; medians,
    // so that other work on a shared machine does not skew the ratio.
    std::vector<double> copies;
    TimeCopies(copies);
    int frame = 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Frame(scene, frame++);
        times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count());
    }
    TimeCopies(copies);
    screenSetPresenting(0);
    const double copyNs = Median(copies);
    const double frameNs = Median(times);
    state.counters["copy_us"] = copyNs / 1000.0;
    state.counters["frame_us"] = frameNs / 1000.0;
    state.counters["copies_per_frame"] = frameNs / copyNs;
}

// The flip alone: the back buffer handed to the texture, no pacing wait.
void FlipOnly(const Scene&, int)
{
    screenFlip();
}

void BM_BackBufferCopy(benchmark::State& state)
{
    TheScene();
    const PixelView v = screenSurface();
    const std::size_t bytes = static_cast<std::size_t>(v.pitch) * v.height * 4;
    std::vector<uint32_t> target(bytes / 4);
    for (auto _ : state) {
        std::memcpy(target.data(), v.pixels, bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
}

BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<RoundFrame>)->Name("BM_RoundFrame1680x1050")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<TitleFrame>)->Name("BM_TitleFrame1680x1050")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<FlipOnly>)->Name("BM_FlipUpload1680x1050")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<FlipOnly, true>)->Name("BM_FlipWithSoftwarePresent1680x1050")->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
