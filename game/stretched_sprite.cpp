#include "game/stretched_sprite.h"

#include "media/media.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Nearest pixel: target offset t maps to source offset t * sourceSize / targetSize, so the whole
// source spans the whole rectangle also where the rectangle is cut off. The offsets of `count`
// consecutive targets from `first` on are found by stepping quotient and remainder, exact and
// without a division per pixel.
void SourceOffsets(int64_t first, int64_t count, int64_t sourceSize, int64_t targetSize, int32_t base,
                   std::vector<int32_t>& offsets)
{
    offsets.resize(static_cast<std::size_t>(count));
    int64_t quotient = first * sourceSize / targetSize;
    int64_t remainder = first * sourceSize % targetSize;
    const int64_t stepQuotient = sourceSize / targetSize;
    const int64_t stepRemainder = sourceSize % targetSize;
    for (int32_t& offset : offsets) {
        offset = static_cast<int32_t>(base + quotient);
        quotient += stepQuotient;
        remainder += stepRemainder;
        if (remainder >= targetSize) {
            remainder -= targetSize;
            ++quotient;
        }
    }
}

// Draws the part of the scaled sprite that lies inside the area of the screen.
void DrawInto(const PixelView& screen, const SpriteView& source, int32_t x, int32_t y, int32_t width, int32_t height,
              int32_t transparent, const PixelRect& area)
{
    // 64-bit corners: x + width must not overflow for any arguments.
    const int64_t left = std::max<int64_t>(x, area.left);
    const int64_t top = std::max<int64_t>(y, area.top);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, area.right);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, area.bottom);
    if (left >= right || top >= bottom) return;
    const int64_t columns = right - left;

    // Worked out once per call, so that a pixel costs a load and a store (and the key test).
    static thread_local std::vector<int32_t> sourceColumn, sourceRow;
    SourceOffsets(left - x, columns, source.width, width, source.clipLeft, sourceColumn);
    SourceOffsets(top - y, bottom - top, source.height, height, source.clipTop, sourceRow);
    // At the source's own width the columns follow each other: rows are plain copies.
    const bool sameWidth = source.width == width;
    const auto rowBytes = static_cast<std::size_t>(columns) * sizeof(uint32_t);

    const int32_t* column = sourceColumn.data();
    uint32_t* previous = nullptr;
    for (int64_t ty = top; ty < bottom; ++ty) {
        const int32_t sy = sourceRow[static_cast<std::size_t>(ty - top)];
        const uint32_t* from = source.pixels + static_cast<int64_t>(sy) * source.pitch;
        uint32_t* to = screen.pixels + ty * screen.pitch + left;
        if (transparent != 0) {
            const uint32_t key = source.colorKey;
            for (int64_t i = 0; i < columns; ++i) {
                const uint32_t pixel = from[column[i]];
                if (pixel != key) to[i] = pixel;
            }
        } else if (previous != nullptr && sy == sourceRow[static_cast<std::size_t>(ty - top - 1)]) {
            std::memcpy(to, previous, rowBytes);  // an enlarged source row repeats
        } else if (sameWidth) {
            std::memcpy(to, from + column[0], rowBytes);
        } else {
            for (int64_t i = 0; i < columns; ++i) to[i] = from[column[i]];
        }
        previous = to;
    }
}
}

int32_t DisplayStretchedSprite(int32_t sprite, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t transparent)
{
    const SpriteView source = spriteView(sprite);
    if (screenWidth() < 1 || source.pixels == nullptr || width < 1 || height < 1) return 0;
    if (source.width < 1 || source.height < 1) return 0;
    if (transparent == 0) {
        // Opaque: the same pixels every time, so the layer can say which parts of an earlier
        // drawing of it are still in place (over the whole screen; anywhere else it asks for all).
        const PictureCanvas canvas = screenDrawPicture(sprite, x, y, width, height);
        for (const PixelRect& area : canvas.areas) DrawInto(canvas.view, source, x, y, width, height, 0, area);
        return canvas.view.pixels != nullptr ? 1 : 0;
    }
    const PixelView screen = screenSurface();
    if (screen.pixels == nullptr) return 0;
    DrawInto(screen, source, x, y, width, height, transparent, PixelRect{0, 0, screen.width, screen.height});
    return 1;
}
