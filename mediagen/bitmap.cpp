/*
 * Converts a premultiplied canvas to packed 8-bit RGB. Each pixel's colour is divided by its
 * alpha. Under a key rule, pixels below half alpha become the key colour instead.
 */
#include "mediagen/bitmap.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Byte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Bitmap Flatten(const Canvas& c, KeyRule rule)
{
    Bitmap b;
    b.w = c.w;
    b.h = c.h;
    b.rgb.resize(static_cast<size_t>(c.w) * c.h * 3);
    const uint8_t key = rule == KeyRule::White ? 255 : 0;
    for (size_t i = 0; i < c.px.size(); ++i) {
        const Rgba& p = c.px[i];
        uint8_t* out = &b.rgb[i * 3];
        if (rule != KeyRule::None && p.a < 0.5f) {
            out[0] = out[1] = out[2] = key;
            continue;
        }
        // The floor avoids dividing by zero, so an empty pixel under KeyRule::None comes out
        // black.
        float a = std::max(p.a, 1e-6f);
        out[0] = Byte(p.r / a);
        out[1] = Byte(p.g / a);
        out[2] = Byte(p.b / a);
        if (rule != KeyRule::None && out[0] == key && out[1] == key && out[2] == key)
            out[2] = rule == KeyRule::White ? 254 : 1;
    }
    return b;
}
