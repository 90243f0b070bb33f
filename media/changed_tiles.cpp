#include "media/changed_tiles.h"

#include <algorithm>

namespace {
constexpr int32_t kTileWidth = 32;
constexpr int32_t kTileHeight = 8;

int32_t width = 0;
int32_t height = 0;
int32_t columns = 0;
int32_t rows = 0;
std::vector<uint8_t> changed;  // columns x rows, 1 for a changed tile
}

void ChangedTilesResize(int32_t newWidth, int32_t newHeight)
{
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    columns = (width + kTileWidth - 1) / kTileWidth;
    rows = (height + kTileHeight - 1) / kTileHeight;
    changed.assign(static_cast<std::size_t>(columns) * rows, 1);
}

void ChangedTilesMark(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    left = std::max<int64_t>(left, 0);
    top = std::max<int64_t>(top, 0);
    right = std::min<int64_t>(right, width);
    bottom = std::min<int64_t>(bottom, height);
    if (left >= right || top >= bottom) return;
    const auto firstColumn = static_cast<int32_t>(left / kTileWidth);
    const auto lastColumn = static_cast<int32_t>((right - 1) / kTileWidth);
    for (auto row = static_cast<int32_t>(top / kTileHeight); row <= (bottom - 1) / kTileHeight; ++row)
        std::fill(changed.begin() + static_cast<std::ptrdiff_t>(row) * columns + firstColumn,
                  changed.begin() + static_cast<std::ptrdiff_t>(row) * columns + lastColumn + 1, 1);
}

void ChangedTilesMarkAll()
{
    std::fill(changed.begin(), changed.end(), 1);
}

std::vector<PixelRect> ChangedTilesTake()
{
    std::vector<PixelRect> rects;
    std::size_t previousBand = 0;  // where the rectangles reaching the previous row of tiles begin
    for (int32_t row = 0; row < rows; ++row) {
        const std::size_t thisBand = rects.size();
        const int32_t top = row * kTileHeight;
        const uint8_t* tile = changed.data() + static_cast<std::size_t>(row) * columns;
        std::size_t below = previousBand;
        for (int32_t column = 0; column < columns;) {
            if (tile[column] == 0) {
                ++column;
                continue;
            }
            const int32_t first = column;
            while (column < columns && tile[column] != 0) ++column;
            const PixelRect run{first * kTileWidth, top, std::min(column * kTileWidth, width),
                                std::min(top + kTileHeight, height)};
            // A run under one of the same columns lengthens that rectangle (both lists run left
            // to right, so the search goes on from the last match).
            while (below < thisBand && rects[below].left < run.left) ++below;
            if (below < thisBand && rects[below].left == run.left && rects[below].right == run.right &&
                rects[below].bottom == top) {
                rects[below].bottom = run.bottom;
                // Moved into this band's list, so that the next row of tiles finds it there.
                rects.push_back(rects[below]);
                rects[below].right = rects[below].left;  // emptied; dropped below
                continue;
            }
            rects.push_back(run);
        }
        previousBand = thisBand;
    }
    std::erase_if(rects, [](const PixelRect& r) { return r.left >= r.right; });
    std::fill(changed.begin(), changed.end(), 0);
    return rects;
}
