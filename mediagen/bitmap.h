#pragma once
// Finished 8-bit pictures and the colour-key rules the game draws them with.
#include <cstdint>
#include <vector>

#include "mediagen/canvas.h"

// How the program that shows a picture treats its key colour.
enum class KeyRule {
    None,   // drawn as it is (the launcher's pictures)
    Black,  // (0, 0, 0) is see-through: only the surround may be pure black
    White,  // (255, 255, 255) is see-through: only the surround may be pure white
};

struct Bitmap {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row by row from the top
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// Pixels painted at least half become the figure, the rest the key colour. The figure never
// uses the key colour itself, so nothing inside it turns see-through.
Bitmap Flatten(const Canvas& c, KeyRule rule);
