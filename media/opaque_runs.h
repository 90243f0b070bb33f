#pragma once
// The runs of pixels other than the colour key in each row of a sprite, found once when the
// sprite is loaded or its key changes, so that a keyed draw copies whole runs and never
// looks at a keyed pixel.
#include <cstddef>
#include <cstdint>
#include <vector>

class OpaqueRuns {
public:
    void Find(const uint32_t* pixels, int32_t width, int32_t height, uint32_t key);
    // Copies the unkeyed pixels of columns from .. from + count - 1 of one row of src (the
    // row's first pixel) to dst (where column `from` goes).
    void CopyRow(int32_t row, int32_t from, int32_t count, const uint32_t* src, uint32_t* dst) const;

private:
    struct Run {
        int32_t start;
        int32_t end;  // one past the last pixel
    };
    std::vector<Run> runs_;
    std::vector<std::size_t> rowStart_;  // row r's runs are runs_[rowStart_[r] .. rowStart_[r + 1])
};
