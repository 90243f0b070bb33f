/*
 * Keeps the picture last drawn over the whole back buffer and the rectangles written over it
 * since, and passes every write on to the changed tiles. Shows starts the record, Written extends
 * it, DrawnOver hands it to a redraw of that same picture, and CopiedBack marks it changed and
 * empties it.
 */
#include "media/back_buffer_record.h"

#include "media/changed_tiles.h"

namespace {
// Beyond this many rectangles a whole copy is about as cheap as following them.
constexpr std::size_t kMostRects = 2048;

Picture shown;  // beneath everything drawn since; sprite 0 for unknown
std::vector<PixelRect> drawnOver;

void Forget()
{
    shown = Picture{};
    drawnOver.clear();
}
}

void BackBufferUnknown()
{
    Forget();
    ChangedTilesMarkAll();
}

void BackBufferWritten(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    if (left >= right || top >= bottom) return;
    ChangedTilesMark(left, top, right, bottom);
    if (shown.sprite == 0) return;
    // Past 2048 rectangles the record is dropped, so DrawnOver returns null until the next Shows
    // or CopiedBack.
    if (drawnOver.size() >= kMostRects) {
        Forget();
        return;
    }
    drawnOver.push_back(PixelRect{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
                                  static_cast<int32_t>(bottom)});
}

void BackBufferShows(const Picture& picture)
{
    ChangedTilesMarkAll();
    shown = picture;
    drawnOver.clear();
}

const std::vector<PixelRect>* BackBufferDrawnOver(const Picture& picture)
{
    return picture.sprite != 0 && picture == shown ? &drawnOver : nullptr;
}

void BackBufferCopiedBack(const Picture& picture)
{
    for (const PixelRect& r : drawnOver) ChangedTilesMark(r.left, r.top, r.right, r.bottom);
    shown = picture;
    drawnOver.clear();
}
