#pragma once
// Which sprite the back buffer shows beneath everything drawn since, so that drawing that
// sprite over the whole screen again (the background at the start of every round frame) copies
// back only the rectangles drawn over it instead of the whole screen. Every drawing operation
// of the layer notes what it wrote; where the layer cannot follow the writes (pixels handed
// out to the game, a back buffer whose memory is not kept from flip to flip) the whole buffer
// counts as unknown and the next such draw copies everything.
#include <cstdint>
#include <vector>

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive
};

void BackBufferUnknown();
// Pixels inside the rectangle (already clipped to the screen) were written.
void BackBufferWritten(int64_t left, int64_t top, int64_t right, int64_t bottom);
// The back buffer now shows the sprite with this load serial at (0, 0) on every pixel.
void BackBufferShows(uint64_t sprite);
// The rectangles drawn over the sprite since the back buffer showed it whole; null when it
// does not show that sprite (or what it shows is unknown).
const std::vector<PixelRect>* BackBufferDrawnOver(uint64_t sprite);
