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
    std::vector<PixelRect> runs;
    for (int32_t row = 0; row < rows; ++row) {
        const uint8_t* tile = changed.data() + static_cast<std::size_t>(row) * columns;
        for (int32_t column = 0; column < columns;) {
            if (tile[column] == 0) {
                ++column;
                continue;
            }
            const int32_t first = column;
            while (column < columns && tile[column] != 0) ++column;
            runs.push_back(PixelRect{first * kTileWidth, row * kTileHeight, std::min(column * kTileWidth, width),
                                     std::min((row + 1) * kTileHeight, height)});
        }
    }
    std::fill(changed.begin(), changed.end(), 0);
    return runs;
}
