// What loading one bitmap or one wave file costs the player's machine in memory: the media
// layer's own spriteLoad and soundLoad, each in a fresh process (this program started again as a
// child), on files at the edges of what the loaders take. The child resets its peak resident size
// right before the load (/proc/self/clear_refs) and reports by how much the load raised it
// (peak_mib) and what stays resident afterwards (kept_mib), beside the file's size (file_mib).
//
// This file also holds load_memory_bench's main: Google Benchmark's, unless the process is such
// a child.
#include "child_process.h"
#include "media/media.h"
#include "media_files.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr const char* kOneLoad = "KROM_BENCH_ONE_LOAD";

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// In the child: "sprite:PATH" or "sound:PATH" loaded once; writes "load <ms> <peak KiB> <kept KiB>".
int OneLoad(const std::string& what)
{
    const bool sprite = what.rfind("sprite:", 0) == 0;
    const std::string path = what.substr(what.find(':') + 1);
    if (mediaStart() == 0 || (!sprite && soundStart() == 0)) return 1;
    const long before = StatusKiB("VmRSS");
    if (!(std::ofstream("/proc/self/clear_refs") << "5")) return 1;  // the peak starts again from here
    const auto t0 = std::chrono::steady_clock::now();
    const int32_t loaded = sprite ? spriteLoad(1, path, 0) : soundLoad(1, path);
    const auto t1 = std::chrono::steady_clock::now();
    if (loaded == 0) return 1;
    std::printf("load %f %ld %ld\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                StatusKiB("VmHWM") - before, StatusKiB("VmRSS") - before);
    std::fflush(stdout);
    std::_Exit(0);
}

// The files, made once per run in a folder of their own.
const TempFolder& Folder()
{
    static const TempFolder folder;
    return folder;
}

std::string Checkerboard1Bit()
{
    std::vector<uint32_t> values(32767u * 128u);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = ((i % 32767) + i / 32767) & 1;
    return Folder().Write("checkerboard.bmp", BuildBitmap(32767, 128, 1, values, {0x000000, 0xFFFFFF}));
}

std::vector<uint8_t> Colourful2048()
{
    std::vector<uint32_t> values(2048u * 2048u);
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint32_t>(i * 2654435761u) | 1;
    return BuildBitmap(2048, 2048, 32, values);
}

std::string Largest32Bit()
{
    return Folder().Write("largest.bmp", Colourful2048());
}

// The largest image in a file as large as the loader reads (32 MiB), padded behind the pixels.
std::string Largest32BitInLargestFile()
{
    auto bytes = Colourful2048();
    bytes.resize(32u << 20, 0x5A);
    return Folder().Write("largest_padded.bmp", bytes);
}

std::string Wave(const char* name, int channels, int rate, int bits, double seconds)
{
    const auto frames = static_cast<std::size_t>(seconds * rate);
    const std::size_t sampleBytes = static_cast<std::size_t>(bits) / 8;
    std::vector<uint8_t> samples(frames * channels * sampleBytes);
    for (std::size_t i = 0; i < frames * channels; ++i) {
        const double v = std::sin(static_cast<double>(i / channels) * 0.0627) * 0.5;
        const auto s = static_cast<int64_t>(v * 8388607) << 8;  // as a 32-bit sample
        for (std::size_t b = 0; b < sampleBytes; ++b)
            samples[i * sampleBytes + b] = static_cast<uint8_t>(s >> (8 * (4 - sampleBytes + b)));
        if (bits == 8) samples[i] = static_cast<uint8_t>(samples[i] ^ 0x80);  // unsigned
    }
    return Folder().Write(name, BuildWave(channels, rate, bits, samples));
}

void BM_Load(benchmark::State& state, const char* kind, std::string (*make)())
{
    static std::vector<std::pair<std::string (*)(), std::string>> made;
    std::string path;
    for (const auto& m : made)
        if (m.first == make) path = m.second;
    if (path.empty()) made.emplace_back(make, path = make());
    std::vector<double> ms, peak, kept;
    for (auto _ : state) {
        const ChildRun run = RunChild("/proc/self/exe", {std::string(kOneLoad) + "=" + kind + ":" + path});
        double t = 0, peakKiB = 0, keptKiB = 0;
        if (!run.endedCleanly || std::sscanf(run.output.c_str(), "load %lf %lf %lf", &t, &peakKiB, &keptKiB) != 3) {
            state.SkipWithError("the load failed");
            return;
        }
        state.SetIterationTime(t / 1000.0);
        ms.push_back(t);
        peak.push_back(peakKiB / 1024);
        kept.push_back(keptKiB / 1024);
    }
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    state.counters["file_mib"] = static_cast<double>(file.tellg()) / (1 << 20);
    state.counters["peak_mib"] = *std::max_element(peak.begin(), peak.end());
    state.counters["kept_mib"] = *std::max_element(kept.begin(), kept.end());
    state.counters["load_ms"] = ms[ms.size() / 2];
}

#define LOAD_BENCHMARK(name, kind, make) \
    BENCHMARK_CAPTURE(BM_Load, name, kind, make)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)

// Bitmaps: half of the checkerboard's pixels are the colour key, so its opaque-run table is as
// large as a table can be; the largest 32-bit image, alone and in the largest file.
LOAD_BENCHMARK(checkerboard_1bit_32767x128, "sprite", Checkerboard1Bit);
LOAD_BENCHMARK(bitmap_32bit_2048x2048, "sprite", Largest32Bit);
LOAD_BENCHMARK(bitmap_32bit_2048x2048_in_32MiB_file, "sprite", Largest32BitInLargestFile);
// Waves near the conversion's 64 MiB working bound: resampled 16-bit stereo and 24-bit stereo,
// 8-bit mono at the lowest rate (each file byte becomes 720 bytes of work), and 6 channels.
LOAD_BENCHMARK(wave_16bit_stereo_48000Hz_85s, "sound", [] { return Wave("s16.wav", 2, 48000, 16, 85); });
LOAD_BENCHMARK(wave_24bit_stereo_96000Hz_40s, "sound", [] { return Wave("s24.wav", 2, 96000, 24, 40); });
LOAD_BENCHMARK(wave_8bit_mono_1000Hz_90s, "sound", [] { return Wave("u8.wav", 1, 1000, 8, 90); });
LOAD_BENCHMARK(wave_16bit_6_channels_44100Hz_30s, "sound", [] { return Wave("six.wav", 6, 44100, 16, 30); });
}

int main(int argc, char** argv)
{
    if (const char* what = std::getenv(kOneLoad)) return OneLoad(what);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
