#pragma once
// Which picture the back buffer shows beneath everything drawn since, so that drawing that
// picture over the whole screen again (the background at the start of every round frame, the
// stretched background of every title frame) draws only the rectangles drawn over it instead of
// the whole screen. Every drawing operation
// of the layer notes what it wrote; where the layer cannot follow the writes (pixels handed
// out to the game) the whole buffer counts as unknown and the next such draw copies everything.
// What is noted here also marks the changed tiles that the next flip shows (changed_tiles.h).
#include "media/screen.h"

#include <cstdint>
#include <vector>

// A picture over the whole screen: the sprite with this load serial (whose pixels never change)
// drawn into the rectangle (x, y, width, height), its own size for a plain draw.
struct Picture {
    uint64_t sprite = 0;  // 0 for none
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Picture&) const = default;
};

// Anything may have been written anywhere.
void BackBufferUnknown();
// Pixels inside the rectangle (already clipped to the screen) were written.
void BackBufferWritten(int64_t left, int64_t top, int64_t right, int64_t bottom);
// The picture was just drawn over every pixel.
void BackBufferShows(const Picture& picture);
// The rectangles drawn over the picture since the back buffer showed it whole; null when it
// does not show that picture (or what it shows is unknown).
const std::vector<PixelRect>* BackBufferDrawnOver(const Picture& picture);
// Those rectangles were drawn again from the picture: the back buffer shows it whole again.
void BackBufferCopiedBack(const Picture& picture);
