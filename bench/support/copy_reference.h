#pragma once
// The yardsticks the benchmarks stand beside: one plain copy of a 1680 x 1050 back buffer, timed
// in the same run as the figure, and the 60 Hz refresh interval.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr double kRefreshIntervalMs = 1000.0 / 60.0;

// Median time in nanoseconds of one memcpy of `bytes` bytes from `pixels` into a buffer of
// its own, over 31 copies.
double CopyNs(const uint32_t* pixels, std::size_t bytes);
// The same for the open screen's back buffer; for a buffer of 1680 x 1050 pixels of its own
// when no screen is open.
double BackBufferCopyNs();

double Median(std::vector<double> values);
// The value below which the given fraction (0 to 1) of the values lie, nearest rank.
double Percentile(std::vector<double> values, double fraction);

// Counters of a frame-cost figure: frame_us and copy_us (medians) and copies, the frame's
// median as a multiple of the copy's. The copies are timed before and after the frames,
// so that both see the same machine.
void ReportFrames(benchmark::State& state, const std::vector<double>& frameNs, double copyNsBefore,
                  double copyNsAfter);

// Counters of a start-up figure: `name` the median of the times in milliseconds, as a multiple
// of one back-buffer copy (copies) and of the refresh interval (refresh_intervals).
void ReportStart(benchmark::State& state, const char* name, const std::vector<double>& ms);
