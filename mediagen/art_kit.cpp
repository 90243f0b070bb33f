/*
 * Small drawing helpers shared by the picture makers, built on the raster's FillPath and noise.
 * Textured and Body return per-pixel Paint closures that FillPath calls for each covered point.
 * Label layers a shadow, a rim and the fill in that order, so each part paints over the one
 * before. SealHoles and ClearBorder work on finished sprites: ClearBorder first guarantees a
 * transparent edge, and SealHoles floods from that edge.
 */
#include "mediagen/art_kit.h"

#include <algorithm>
#include <cmath>

#include "mediagen/noise.h"
#include "mediagen/same_math.h"

void Fill(Canvas& c, const Path& p, Rgba color)
{
    FillPath(c, p, Solid(color));
}

Paint Textured(Rgba base, float amount, float scale, unsigned seed)
{
    return [=](float x, float y) {
        float n = Fbm(x / scale, y / scale, 3, seed) - 0.5f;
        return Shade(base, 1.0f + n * amount * 2);
    };
}

Paint Body(Rgba base, float top, float bottom, float amount, unsigned seed)
{
    // the band of shading is set by the caller through top and bottom (y coordinates)
    return [=](float x, float y) {
        // The max keeps a zero or reversed band from dividing by zero; t runs 0 at top to 1 at
        // bottom, so light falls from 1.25 to 0.7.
        float t = std::clamp((y - top) / std::max(1.0f, bottom - top), 0.0f, 1.0f);
        float light = 1.25f - 0.55f * t;
        float n = (Fbm(x / 6.0f, y / 6.0f, 2, seed) - 0.5f) * amount * 2;
        // The floor of 0.05 keeps the shade factor positive however strong the noise.
        return Shade(base, std::max(0.05f, light + n));
    };
}

void Label(Canvas& c, const std::string& text, float cx, float cy, const FontStyle& style, const Paint& fill,
           Rgba rim, float rimWidth, float shadow)
{
    Path rimPath = CenteredText(text, cx, cy, style, rimWidth);
    if (shadow > 0) FillPath(c, Transform(rimPath, 1, 1, 0, shadow, shadow), Solid(WithAlpha(Rgb(0, 0, 0), 0.45f)));
    // The rim path is the text built with rimWidth, drawn under the plain text so only a border of
    // it shows.
    if (rimWidth > 0) FillPath(c, rimPath, Solid(rim));
    FillPath(c, CenteredText(text, cx, cy, style), fill);
}

void Rivet(Canvas& c, float x, float y, float r, Rgba base)
{
    Fill(c, EllipsePath(x + r * 0.3f, y + r * 0.4f, r, r), WithAlpha(palette::ink, 0.5f));
    // A dark copy offset down-right first, then the head lit from its upper left: 1.5 times the
    // base at the highlight, 0.5 at the edge.
    FillPath(c, EllipsePath(x, y, r, r), RadialGradient(x - r * 0.4f, y - r * 0.4f, r * 1.6f, Shade(base, 1.5f), Shade(base, 0.5f)));
}

void Vignette(Canvas& c, float strength)
{
    // r is the distance from the centre to a corner, so d is 1 there; strength 0.18 shades the
    // corners to 0.82 and leaves the centre at 1.
    const float cx = c.w / 2.0f, cy = c.h / 2.0f, r = Hypot(cx, cy);
    MapPixels(c, [&](Rgba p, int x, int y) {
        float d = Hypot(x - cx, y - cy) / r;
        return Shade(p, 1.0f - strength * d * d);
    });
}

void SealHoles(Canvas& c, Rgba color)
{
    // Flood fill from the border over pixels under half alpha; an explicit stack instead of
    // recursion keeps a large sprite from overflowing the call stack.
    std::vector<char> outside(c.px.size(), 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= c.w || y >= c.h) return;
        size_t i = static_cast<size_t>(y) * c.w + x;
        // Marking before pushing puts each pixel on the stack at most once.
        if (outside[i] || c.px[i].a >= 0.5f) return;
        outside[i] = 1;
        stack.push_back(static_cast<int>(i));
    };
    for (int x = 0; x < c.w; ++x) push(x, 0), push(x, c.h - 1);
    for (int y = 0; y < c.h; ++y) push(0, y), push(c.w - 1, y);
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        int x = i % c.w, y = i / c.w;
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    // A transparent pixel the flood never reached is enclosed by the sprite, so it is painted
    // fully with color.
    for (size_t i = 0; i < c.px.size(); ++i) {
        if (outside[i] || c.px[i].a >= 0.5f) continue;
        BlendPixel(c.px[i], color, 1.0f);
    }
}

Path StarPath(float cx, float cy, float r)
{
    Contour star;
    // Ten points alternate between r and 0.42 r, 36 degrees apart, starting at the top because y
    // grows downwards.
    for (int i = 0; i < 10; ++i) {
        float a = -3.14159265f / 2 + i * 3.14159265f / 5;
        float rr = (i % 2) ? r * 0.42f : r;
        star.push_back({cx + Cos(a) * rr, cy + Sin(a) * rr});
    }
    return Path{}.Add(star);
}

void ClearBorder(Canvas& c)
{
    for (int x = 0; x < c.w; ++x) c.At(x, 0) = c.At(x, c.h - 1) = {0, 0, 0, 0};
    for (int y = 0; y < c.h; ++y) c.At(0, y) = c.At(c.w - 1, y) = {0, 0, 0, 0};
}
