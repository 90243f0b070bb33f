#include "media/back_buffer_record.h"

namespace {
// Beyond this many rectangles a whole copy is about as cheap as following them.
constexpr std::size_t kMostRects = 2048;

uint64_t shown = 0;  // the serial of the sprite shown beneath, 0 for unknown
std::vector<PixelRect> drawnOver;
}

void BackBufferUnknown()
{
    shown = 0;
    drawnOver.clear();
}

void BackBufferWritten(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    if (shown == 0 || left >= right || top >= bottom) return;
    if (drawnOver.size() >= kMostRects) {
        BackBufferUnknown();
        return;
    }
    drawnOver.push_back(PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                                  static_cast<int32_t>(bottom)});
}

void BackBufferShows(uint64_t sprite)
{
    shown = sprite;
    drawnOver.clear();
}

const std::vector<PixelRect>* BackBufferDrawnOver(uint64_t sprite)
{
    return sprite != 0 && sprite == shown ? &drawnOver : nullptr;
}
