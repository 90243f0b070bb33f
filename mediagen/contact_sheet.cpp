/*
 * Builds one overview bitmap of every generated picture and sound. Each image is flattened with
 * its own key rule, and each sound is drawn as a waveform. All items are placed in rows, labelled
 * and painted onto a dark sheet, with key-coloured pixels shown as a checkerboard.
 */
#include "mediagen/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/cp1252.h"
#include "mediagen/font.h"
#include "mediagen/media_set.h"

namespace {

constexpr int sheetWidth = 1720, margin = 20, labelHeight = 22, gap = 16;

struct Placed {
    std::string label;
    Bitmap picture;
    KeyRule key;
    int x = 0, y = 0;
};

// The key colour shown as a checkerboard, so the see-through parts stand out.
Canvas Reveal(const Bitmap& b, KeyRule key)
{
    Canvas c = MakeCanvas(b.w, b.h, {0, 0, 0, 1});
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            const uint8_t* p = b.At(x, y);
            bool see = (key == KeyRule::Black && p[0] == 0 && p[1] == 0 && p[2] == 0) ||
                       (key == KeyRule::White && p[0] == 255 && p[1] == 255 && p[2] == 255);
            if (see) {
                // 8-pixel squares alternate between two dark, slightly blue-tinted greys.
                float v = ((x / 8 + y / 8) % 2) ? 0.36f : 0.28f;
                c.At(x, y) = {v, v * 0.9f, v * 1.1f, 1};
            } else {
                c.At(x, y) = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
            }
        }
    return c;
}

Canvas Waveform(const std::vector<int16_t>& pcm)
{
    const int w = 600, h = 90;
    Canvas c = MakeCanvas(w, h, Rgb(20, 28, 24));
    FillPath(c, RectPath(0, h / 2.0f, w, 1), Solid(Rgb(60, 80, 70)));
    // Each of the 600 columns covers pcm.size()/600 samples, at least 1, and draws a bar from
    // their lowest to their highest value. Because lo and hi start at 0, every bar reaches the
    // centre line.
    size_t per = std::max<size_t>(1, pcm.size() / w);
    for (int x = 0; x < w; ++x) {
        int lo = 0, hi = 0;
        for (size_t i = x * per; i < std::min(pcm.size(), (x + 1) * per); ++i) lo = std::min<int>(lo, pcm[i]), hi = std::max<int>(hi, pcm[i]);
        // Full scale 32768 maps to half the height.
        float y0 = h / 2.0f - hi * (h / 2.0f) / 32768.0f, y1 = h / 2.0f - lo * (h / 2.0f) / 32768.0f;
        FillPath(c, RectPath(static_cast<float>(x), y0, 1, std::max(1.0f, y1 - y0)), Solid(Rgb(120, 230, 140)));
    }
    return c;
}

}  // namespace

Bitmap ContactSheet()
{
    std::vector<Placed> items;
    for (const ImageFile& f : ImageFiles())
        items.push_back({Cp1252ToUtf8(f.name), Flatten(f.draw(), f.key), f.key});
    for (const SoundFile& f : SoundFiles()) {
        std::vector<int16_t> pcm = f.make();
        char seconds[32];
        // Seconds are the sample count over 44100.
        std::snprintf(seconds, sizeof seconds, "  %.2f S", pcm.size() / 44100.0);
        items.push_back({Cp1252ToUtf8(f.name) + seconds, Flatten(Waveform(pcm), KeyRule::None), KeyRule::None});
    }

    // rows left to right, the tallest picture of a row sets its height
    int x = margin, y = margin, rowHeight = 0;
    for (Placed& p : items) {
        // An item is as wide as its picture or its label, whichever is wider.
        int w = std::max(p.picture.w, static_cast<int>(TextWidth(p.label, {11, 1.1f})));
        // Starts a new row when the item would pass the right margin, unless it is first in its
        // row, so an over-wide item still gets a row of its own.
        if (x + w > sheetWidth - margin && x > margin) {
            x = margin;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += w + gap;
        rowHeight = std::max(rowHeight, labelHeight + p.picture.h);
    }
    const int height = y + rowHeight + margin;

    Canvas sheet = MakeCanvas(sheetWidth, height, Rgb(38, 40, 44));
    for (const Placed& p : items) {
        FillPath(sheet, TextPath(p.label, p.x, p.y + 3, {11, 1.1f}), Solid(Rgb(225, 225, 215)));
        Composite(sheet, Reveal(p.picture, p.key), p.x, p.y + labelHeight);
    }
    return Flatten(sheet, KeyRule::None);
}
