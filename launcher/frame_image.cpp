/*
 * Paints the frame picture into a QImage: DrawFrameImage starts from solid black, draws the twelve
 * outline segments in blue with DrawLine, then flood-fills green from one inner point, and the
 * fill stops at blue. The green stays inside only because the outline is closed, each segment
 * starting where the previous one ends; a gap would let it run into the black outside.
 */
#include "launcher/frame_image.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace {
// The outline, corner to corner; each line shares its end point with the next one's start.
constexpr std::array<std::array<QPoint, 2>, 12> outline{{
    {QPoint(1, 1), QPoint(600, 1)},
    {QPoint(598, 1), QPoint(598, 200)},
    {QPoint(598, 200), QPoint(548, 200)},
    {QPoint(548, 200), QPoint(548, 400)},
    {QPoint(548, 400), QPoint(598, 400)},
    {QPoint(598, 400), QPoint(598, 598)},
    {QPoint(598, 598), QPoint(1, 598)},
    {QPoint(1, 598), QPoint(1, 400)},
    {QPoint(1, 400), QPoint(51, 400)},
    {QPoint(51, 400), QPoint(51, 200)},
    {QPoint(51, 200), QPoint(1, 200)},
    {QPoint(1, 200), QPoint(1, 1)},
}};
// Inside the top part of the outline, so the fill starts in the area that becomes green.
constexpr QPoint fillStart(280, 120);
}

void DrawLine(QImage& image, QPoint from, QPoint to, QColor colour)
{
    // Bresenham, so any direction works; the outline uses only straight lines.
    int x = from.x(), y = from.y();
    // dy is kept negative so that error, dx + dy, weighs both axes; for (598, 200) to (548, 200),
    // dx = 50, dy = 0 and sx = -1, so each step moves x only.
    const int dx = std::abs(to.x() - x), sx = x < to.x() ? 1 : -1;
    const int dy = -std::abs(to.y() - y), sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    const QRgb rgb = colour.rgb();
    for (;;) {
        if (image.valid(x, y)) image.setPixel(x, y, rgb);
        if (x == to.x() && y == to.y()) break;
        const int twice = 2 * error;
        if (twice >= dy) { error += dy; x += sx; }
        if (twice <= dx) { error += dx; y += sy; }
    }
}

void FloodFillToBorder(QImage& image, QPoint start, QColor border, QColor fill)
{
    if (!image.valid(start)) return;
    // The conversion makes every row a run of 32-bit QRgb values, which the scanLine cast below
    // relies on.
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb borderRgb = border.rgb(), fillRgb = fill.rgb();
    auto row = [&image](int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); };
    // Filled pixels count as closed too, so no span is filled twice and the loop ends.
    auto open = [&](QRgb pixel) { return pixel != borderRgb && pixel != fillRgb; };
    // Span fill: each seed fills its whole row segment, then seeds the rows above and below.
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        QRgb* line = row(seed.y());
        if (!open(line[seed.x()])) continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && open(line[left - 1])) --left;
        while (right + 1 < image.width() && open(line[right + 1])) ++right;
        for (int x = left; x <= right; ++x) line[x] = fillRgb;
        for (int y : {seed.y() - 1, seed.y() + 1}) {
            if (y < 0 || y >= image.height()) continue;
            const QRgb* next = row(y);
            // One seed per run of open pixels in the neighbouring row, at that run's leftmost
            // pixel within left..right.
            for (int x = left; x <= right; ++x)
                if (open(next[x]) && (x == left || !open(next[x - 1]))) seeds.push_back(QPoint(x, y));
        }
    }
}

QImage DrawFrameImage()
{
    QImage image(frameSide, frameSide, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (const auto& [from, to] : outline) DrawLine(image, from, to, frameBlue);
    FloodFillToBorder(image, fillStart, frameBlue, frameGreen);
    return image;
}
