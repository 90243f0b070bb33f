/*
 * Times plain memory copies as a yardstick and turns timings into the counters the benchmarks
 * report; both report helpers divide their medians by a copy time from BackBufferCopyNs or CopyNs.
 */
#include "copy_reference.h"

#include "media/screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

double CopyNs(const uint32_t* pixels, std::size_t bytes)
{
    // The target is kept between calls, so a call no larger than an earlier one allocates nothing.
    static std::vector<uint8_t> target;
    target.resize(bytes);
    std::vector<double> times;
    for (int i = 0; i < 31; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        std::memcpy(target.data(), pixels, bytes);
        // Keeps the copy from being dropped as a write that nothing reads.
        benchmark::ClobberMemory();
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    return Median(times);
}

double BackBufferCopyNs()
{
    const PixelView v = screenSurface();
    if (v.pixels != nullptr)
        return CopyNs(v.pixels, static_cast<std::size_t>(v.pitch) * static_cast<std::size_t>(v.height) * 4);
    static const std::vector<uint32_t> own(std::size_t{1680} * 1050, 0x204060u);
    return CopyNs(own.data(), own.size() * 4);
}

double Median(std::vector<double> values)
{
    return Percentile(std::move(values), 0.5);
}

double Percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Nearest rank: 31 values at 0.5 give ceil(15.5) = 16, so values[15], the middle; 10 values
    // give ceil(5) = 5, so values[4], the lower middle; a fraction of 0 is clamped to rank 1, the
    // smallest.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

void ReportFrames(benchmark::State& state, const std::vector<double>& frameNs, double copyNsBefore,
                  double copyNsAfter)
{
    // The copy times taken before and after the frames are averaged.
    const double copyNs = (copyNsBefore + copyNsAfter) / 2;
    const double frame = Median(frameNs);
    state.counters["frame_us"] = frame / 1000.0;
    state.counters["copy_us"] = copyNs / 1000.0;
    state.counters["copies"] = frame / copyNs;
}

void ReportStart(benchmark::State& state, const char* name, const std::vector<double>& ms)
{
    const double median = Median(ms);
    state.counters[name] = median;
    // Milliseconds times 1e6 are nanoseconds, the unit of the copy time.
    state.counters["copies"] = median * 1e6 / BackBufferCopyNs();
    state.counters["refresh_intervals"] = median / kRefreshIntervalMs;
}
