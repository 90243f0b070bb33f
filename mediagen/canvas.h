#pragma once
// A drawing surface of premultiplied floating-point RGBA pixels. All art is painted here first
// and only flattened to 8-bit pixels when a file is written.
#include <functional>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;  // straight (not premultiplied) in paints and arguments
};

// Colour helpers run for every pixel of the big pictures, so they live here to be inlined.
// 0-255 components, the way colours are written everywhere else in the system.
inline Rgba Rgb(int r, int g, int b, float a = 1.0f)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

inline Rgba Mix(Rgba x, Rgba y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Multiplies the colour towards black (k < 1) or towards white (k > 1).
inline Rgba Shade(Rgba c, float k)
{
    if (k <= 1.0f) return {c.r * k, c.g * k, c.b * k, c.a};
    float t = k - 1.0f < 1.0f ? k - 1.0f : 1.0f;
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

inline Rgba WithAlpha(Rgba c, float a)
{
    c.a = a;
    return c;
}

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgba> px;  // premultiplied, row by row from the top
    Rgba& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    const Rgba& At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Canvas MakeCanvas(int w, int h, Rgba fill = {0, 0, 0, 0});

// A paint gives the straight colour at a point of the canvas.
using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba c);
Paint LinearGradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer);

// Blends `cover` (0..1) of the straight colour c over one pixel.
inline void BlendPixel(Rgba& d, Rgba c, float cover)
{
    float a = c.a * cover;
    float k = 1.0f - a;
    d.r = d.r * k + c.r * a;
    d.g = d.g * k + c.g * a;
    d.b = d.b * k + c.b * a;
    d.a = d.a * k + a;
}

// src (premultiplied) over dst with its top-left corner at (dx, dy).
void Composite(Canvas& dst, const Canvas& src, int dx, int dy, float opacity = 1.0f);
// Puts a solid rim of `radius` pixels around everything painted (sticker-style outline).
void Outline(Canvas& c, Rgba color, float radius);
// Soft shadow of the painted shape, drawn under it.
void DropShadow(Canvas& c, int dx, int dy, int blur, Rgba color);
void BoxBlur(Canvas& c, int radius, int passes);
// Per-pixel change of colour (straight) where something is painted; alpha is kept.
void MapPixels(Canvas& c, const std::function<Rgba(Rgba, int x, int y)>& f);
// A copy scaled by s (bilinear; for silhouettes and small props, not for detail).
Canvas Scaled(const Canvas& src, float s);
