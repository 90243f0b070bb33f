/*
 * Implements the canvas operations on premultiplied float pixels. Paints return straight colours,
 * which BlendPixel premultiplies as it blends, and MakeCanvas premultiplies its fill for the same
 * reason. Outline and DropShadow derive a layer from alpha and put it under the picture. BoxBlur
 * smooths rows and then columns, and Scaled resamples bilinearly into a new canvas.
 */
#include "mediagen/canvas.h"

#include "mediagen/same_math.h"

#include <algorithm>
#include <cmath>

Canvas MakeCanvas(int w, int h, Rgba fill)
{
    Canvas c;
    c.w = std::max(0, w);
    c.h = std::max(0, h);
    Rgba pre{fill.r * fill.a, fill.g * fill.a, fill.b * fill.a, fill.a};
    c.px.assign(static_cast<size_t>(c.w) * c.h, pre);
    return c;
}

Paint Solid(Rgba c)
{
    return [c](float, float) { return c; };
}

Paint LinearGradient(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1)
{
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = std::max(1e-6f, dx * dx + dy * dy);
    return [=](float x, float y) {
        // t is the point's position along the axis, 0 at the start and 1 at the end, clamped
        // beyond both. For example, from (0, 3) to (0, 10), y = 6.5 gives t = 0.5.
        float t = ((x - x0) * dx + (y - y0) * dy) / len2;
        return Mix(c0, c1, std::clamp(t, 0.0f, 1.0f));
    };
}

Paint RadialGradient(float cx, float cy, float radius, Rgba inner, Rgba outer)
{
    return [=](float x, float y) {
        float d = Hypot(x - cx, y - cy) / std::max(1e-6f, radius);
        return Mix(inner, outer, std::clamp(d, 0.0f, 1.0f));
    };
}

void Composite(Canvas& dst, const Canvas& src, int dx, int dy, float opacity)
{
    int x0 = std::max(0, dx), y0 = std::max(0, dy);
    int x1 = std::min(dst.w, dx + src.w), y1 = std::min(dst.h, dy + src.h);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba& s = src.At(x - dx, y - dy);
            if (s.a <= 0) continue;
            Rgba& d = dst.At(x, y);
            // The source is already premultiplied, so only the destination is scaled by 1 - alpha,
            // and opacity scales the whole source.
            float k = 1.0f - s.a * opacity;
            d.r = d.r * k + s.r * opacity;
            d.g = d.g * k + s.g * opacity;
            d.b = d.b * k + s.b * opacity;
            d.a = d.a * k + s.a * opacity;
        }
}

void Outline(Canvas& c, Rgba color, float radius)
{
    // Each pixel takes the strongest nearby alpha within the radius, faded over the last half
    // pixel of distance. With radius 2.6, r is 3, and a neighbour at distance 3 keeps 0.1 of its
    // alpha.
    int r = static_cast<int>(std::ceil(radius));
    std::vector<float> rim(c.px.size(), 0.0f);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float best = 0;
            for (int oy = -r; oy <= r; ++oy) {
                int sy = y + oy;
                if (sy < 0 || sy >= c.h) continue;
                for (int ox = -r; ox <= r; ++ox) {
                    int sx = x + ox;
                    if (sx < 0 || sx >= c.w) continue;
                    float a = c.At(sx, sy).a;
                    if (a <= best) continue;
                    float fall = std::clamp(radius + 0.5f - Hypot(float(ox), float(oy)), 0.0f, 1.0f);
                    best = std::max(best, a * fall);
                }
            }
            rim[static_cast<size_t>(y) * c.w + x] = best;
        }
    for (size_t i = 0; i < c.px.size(); ++i) {
        Rgba& d = c.px[i];
        float ra = rim[i] * color.a;
        // the rim goes under what is already there
        float k = 1.0f - d.a;
        d.r += color.r * ra * k;
        d.g += color.g * ra * k;
        d.b += color.b * ra * k;
        d.a += ra * k;
    }
}

void BoxBlur(Canvas& c, int radius, int passes)
{
    if (radius <= 0 || c.w == 0 || c.h == 0) return;
    std::vector<Rgba> line;
    // A running-sum blur over one line of n pixels. The line is copied first so that writing
    // results does not disturb the sums. Indices past either end repeat the edge pixel.
    auto blurLine = [&](auto get, int n) {
        line.resize(n);
        for (int i = 0; i < n; ++i) line[i] = get(i);
        Rgba sum{0, 0, 0, 0};
        float inv = 1.0f / (2 * radius + 1);
        auto at = [&](int i) { return line[std::clamp(i, 0, n - 1)]; };
        for (int i = -radius; i <= radius; ++i) {
            Rgba p = at(i);
            sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
        }
        // After pixel i is written, the window slides one place: pixel i+radius+1 enters and pixel
        // i-radius leaves.
        for (int i = 0; i < n; ++i) {
            get(i) = {sum.r * inv, sum.g * inv, sum.b * inv, sum.a * inv};
            Rgba in = at(i + radius + 1), out = at(i - radius);
            sum.r += in.r - out.r, sum.g += in.g - out.g, sum.b += in.b - out.b, sum.a += in.a - out.a;
        }
    };
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < c.h; ++y)
            blurLine([&](int i) -> Rgba& { return c.At(i, y); }, c.w);
        for (int x = 0; x < c.w; ++x)
            blurLine([&](int i) -> Rgba& { return c.At(x, i); }, c.h);
    }
}

void DropShadow(Canvas& c, int dx, int dy, int blur, Rgba color)
{
    Canvas shadow = MakeCanvas(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            int sx = x - dx, sy = y - dy;
            if (sx < 0 || sy < 0 || sx >= c.w || sy >= c.h) continue;
            float a = c.At(sx, sy).a * color.a;
            shadow.At(x, y) = {color.r * a, color.g * a, color.b * a, a};
        }
    BoxBlur(shadow, blur, 2);
    Composite(shadow, c, 0, 0);
    c = std::move(shadow);
}

void MapPixels(Canvas& c, const std::function<Rgba(Rgba, int, int)>& f)
{
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            Rgba& p = c.At(x, y);
            // Empty pixels are skipped, which also avoids dividing by zero alpha. f sees straight
            // colour with alpha 1, and its result is premultiplied again by the old alpha.
            if (p.a <= 0) continue;
            Rgba s{p.r / p.a, p.g / p.a, p.b / p.a, 1};
            Rgba n = f(s, x, y);
            p = {n.r * p.a, n.g * p.a, n.b * p.a, p.a};
        }
}

Canvas Scaled(const Canvas& src, float s)
{
    Canvas out = MakeCanvas(std::max(1, static_cast<int>(src.w * s)), std::max(1, static_cast<int>(src.h * s)));
    if (src.w == 0 || src.h == 0) return out;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            // Maps output pixel centres to source centres. For example, s = 2 and x = 3 give 1.25,
            // which lies between source pixels 1 and 2 with weight 0.25.
            float fx = std::clamp((x + 0.5f) / s - 0.5f, 0.0f, src.w - 1.0f);
            float fy = std::clamp((y + 0.5f) / s - 0.5f, 0.0f, src.h - 1.0f);
            // ix stops at w - 2 so that jx = ix + 1 stays in range; at the right edge tx becomes 1
            // and the last pixel is used fully.
            int ix = std::min(static_cast<int>(fx), src.w - 2 < 0 ? 0 : src.w - 2);
            int iy = std::min(static_cast<int>(fy), src.h - 2 < 0 ? 0 : src.h - 2);
            int jx = std::min(ix + 1, src.w - 1), jy = std::min(iy + 1, src.h - 1);
            float tx = fx - ix, ty = fy - iy;
            auto lerp = [](Rgba a, Rgba b, float t) { return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; };
            out.At(x, y) = lerp(lerp(src.At(ix, iy), src.At(jx, iy), tx), lerp(src.At(ix, jy), src.At(jx, jy), tx), ty);
        }
    return out;
}
