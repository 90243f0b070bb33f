#include "media/opaque_runs.h"

#include <algorithm>
#include <cstring>

void OpaqueRuns::Find(const uint32_t* pixels, int32_t width, int32_t height, uint32_t key)
{
    // The runs are counted first and the table allocated once at its exact size, after the
    // previous table is freed: the table never grows by copying, so it takes at most what its
    // runs need (a checkerboard's: half a run per pixel, 4 bytes a pixel).
    std::size_t count = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x)
            if (row[x] != key && (x == 0 || row[x - 1] == key)) ++count;
    }
    runs_ = {};
    rowStart_ = {};
    runs_.reserve(count);
    rowStart_.reserve(static_cast<std::size_t>(std::max(height, 0)) + 1);
    rowStart_.push_back(0);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<std::size_t>(y) * width;
        for (int32_t x = 0; x < width;) {
            while (x < width && row[x] == key) ++x;
            const int32_t start = x;
            while (x < width && row[x] != key) ++x;
            if (x > start) runs_.push_back(Run{start, x});
        }
        rowStart_.push_back(runs_.size());
    }
}

void OpaqueRuns::CopyRow(int32_t row, int32_t from, int32_t count, const uint32_t* src, uint32_t* dst) const
{
    if (row < 0 || static_cast<std::size_t>(row) + 1 >= rowStart_.size()) return;
    const int32_t to = from + count;
    for (std::size_t i = rowStart_[row]; i < rowStart_[row + 1]; ++i) {
        const Run run = runs_[i];
        if (run.start >= to) break;
        const int32_t start = std::max(run.start, from);
        const int32_t end = std::min(run.end, to);
        if (start < end) std::memcpy(dst + (start - from), src + start, static_cast<std::size_t>(end - start) * 4);
    }
}
