#pragma once
// Image 1, the 600 x 600 frame of both layouts, as plain pixels: black, a blue outline of a
// square with a rectangular notch in its left and right side, filled dark green inside. The
// window's shape is every pixel whose colour differs from pixel (0, 0)'s, the key colour.
#include "launcher/layout_plan.h"

#include <cstdint>
#include <vector>

struct Point {
    int x = 0;
    int y = 0;
};

// Pixels as 0xRRGGBB, row by row from the top.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;

    Pixels() = default;
    Pixels(int width, int height, uint32_t colour)
        : width(width), height(height), rgb(static_cast<size_t>(width) * height, colour) {}
    bool Valid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t& At(int x, int y) { return rgb[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Pixels DrawFramePixels();

// One-pixel line including both end points; pixels outside the image are skipped.
void DrawLine(Pixels& image, Point from, Point to, uint32_t colour);
// Fills the 4-connected area around `start` up to pixels of `border` colour.
void FloodFillToBorder(Pixels& image, Point start, uint32_t border, uint32_t fill);

// The union, row by row, of the runs of pixels that aren't the key colour, as rectangles; rows
// with the same runs as the row above make one taller band. Empty for an empty image.
std::vector<Place> ShapeRects(const Pixels& image);
