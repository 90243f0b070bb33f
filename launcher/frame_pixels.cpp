/*
 * Builds the frame as a plain pixel array and turns an image into the window's shape.
 * DrawFramePixels fills a black image, draws the closed blue outline with DrawLine and flood-fills
 * the inside green from fillStart. ShapeRects scans any image row by row and returns its non-key
 * pixels as rectangles, merging consecutive rows whose runs match. The key colour is whatever
 * pixel (0, 0) holds, which is black here because the outline starts at (1, 1).
 */
#include "launcher/frame_pixels.h"

#include <array>
#include <cstdlib>

namespace {
// The outline, corner to corner; each line shares its end point with the next one's start.
constexpr std::array<std::array<Point, 2>, 12> outline{{
    {Point{1, 1}, Point{600, 1}},
    {Point{598, 1}, Point{598, 200}},
    {Point{598, 200}, Point{548, 200}},
    {Point{548, 200}, Point{548, 400}},
    {Point{548, 400}, Point{598, 400}},
    {Point{598, 400}, Point{598, 598}},
    {Point{598, 598}, Point{1, 598}},
    {Point{1, 598}, Point{1, 400}},
    {Point{1, 400}, Point{51, 400}},
    {Point{51, 400}, Point{51, 200}},
    {Point{51, 200}, Point{1, 200}},
    {Point{1, 200}, Point{1, 1}},
}};
constexpr Point fillStart{280, 120};
}

void DrawLine(Pixels& image, Point from, Point to, uint32_t colour)
{
    // Bresenham, so any direction works; the outline uses only straight lines.
    int x = from.x, y = from.y;
    const int dx = std::abs(to.x - x), sx = x < to.x ? 1 : -1;
    const int dy = -std::abs(to.y - y), sy = y < to.y ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (image.Valid(x, y)) image.At(x, y) = colour;
        if (x == to.x && y == to.y) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

void FloodFillToBorder(Pixels& image, Point start, uint32_t border, uint32_t fill)
{
    if (!image.Valid(start.x, start.y)) return;
    auto open = [&](uint32_t pixel) { return pixel != border && pixel != fill; };
    // Span fill: each seed fills its whole row segment, then seeds the rows above and below.
    std::vector<Point> seeds{start};
    while (!seeds.empty()) {
        const Point seed = seeds.back();
        seeds.pop_back();
        // A seed can already have been filled by a span taken after it was pushed; such seeds are
        // dropped here.
        if (!open(image.At(seed.x, seed.y))) continue;
        int left = seed.x, right = seed.x;
        while (left > 0 && open(image.At(left - 1, seed.y))) --left;
        while (right + 1 < image.width && open(image.At(right + 1, seed.y))) ++right;
        for (int x = left; x <= right; ++x) image.At(x, seed.y) = fill;
        for (int y : {seed.y - 1, seed.y + 1}) {
            if (y < 0 || y >= image.height) continue;
            for (int x = left; x <= right; ++x)
                if (open(image.At(x, y)) && (x == left || !open(image.At(x - 1, y)))) seeds.push_back(Point{x, y});
        }
    }
}

Pixels DrawFramePixels()
{
    Pixels image(frameSide, frameSide, 0x000000);
    for (const auto& [from, to] : outline) DrawLine(image, from, to, frameBlueRgb);
    FloodFillToBorder(image, fillStart, frameBlueRgb, frameGreenRgb);
    return image;
}

std::vector<Place> ShapeRects(const Pixels& image)
{
    std::vector<Place> rects;
    if (image.width <= 0 || image.height <= 0) return rects;
    const uint32_t key = image.At(0, 0);
    std::vector<Place> band;  // runs of the rows from bandTop on, each one row tall
    int bandTop = 0;
    // Emits each run of the current band as a rectangle from bandTop down to, but not including,
    // row bottom.
    auto endBand = [&](int bottom) {
        for (Place r : band) rects.push_back(Place{r.x, bandTop, r.width, bottom - bandTop});
    };
    std::vector<Place> runs;
    for (int y = 0; y < image.height; ++y) {
        runs.clear();
        for (int x = 0; x < image.width;) {
            while (x < image.width && image.At(x, y) == key) ++x;
            const int runStart = x;
            while (x < image.width && image.At(x, y) != key) ++x;
            // Runs are stored with y = 0 and height 1 so that comparing two rows compares only x
            // and width; endBand sets the real top and height.
            if (x > runStart) runs.push_back(Place{runStart, 0, x - runStart, 1});
        }
        // A row that differs from the band closes it at y; for example, rows 2 to 5 with one run
        // from x 1 to 598 followed by a different row 6 yield Place{1, 2, 598, 4}.
        if (runs != band) {
            endBand(y);
            band = runs;
            bandTop = y;
        }
    }
    // Closes the last band; a band of rows without runs adds nothing.
    endBand(image.height);
    return rects;
}
