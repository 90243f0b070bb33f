/*
 * Paints the two 1680 x 1050 backgrounds layer by layer, back to front, each layer covering the
 * last. Battlefield builds a perspective field: Depth turns a screen row into a size factor for
 * everything standing on the ground, and GroundColour projects noise so its texture shrinks
 * towards the horizon. Its scattered details draw from one Rng with a fixed seed, so the picture
 * is the same on each run, but any change in how many numbers are drawn, or in what order, moves
 * everything drawn after it. TitleScreen paints a sunset, smoke and hills, stamps enemy sprites as
 * flat silhouettes and lays the metal title over a blurred glow.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "mediagen/same_math.h"
#include "mediagen/art.h"
#include "mediagen/art_kit.h"
#include "mediagen/noise.h"

namespace {

using namespace palette;
constexpr int W = 1680, H = 1050;
constexpr float horizon = 258;  // enemies walk below the top quarter plus 20 pixels (y > 282)

// A smoothstep from a to b; with a above b it falls instead, as the smoke's Smooth(1.0, 0.2, ...)
// does. a must differ from b.
float Smooth(float a, float b, float x)
{
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Size of things on the ground at screen row y: small near the horizon, full size at the bottom.
float Depth(float y)
{
    // The divisor is 832: a row at the horizon gives 0.048, clamped to 0.05; row 600 gives 382 /
    // 832, about 0.46; the bottom row gives 1.
    return std::clamp((y - horizon + 40) / (H - horizon + 40), 0.05f, 1.0f);
}

// A ridge line from noise, filled down to `bottom`.
Path Ridge(float base, float height, float scale, unsigned seed, float bottom)
{
    // The contour starts and ends at bottom, so the filled shape closes under the noisy line;
    // larger noise lifts the ridge higher.
    Contour c{{0, bottom}};
    for (int x = 0; x <= W; x += 6)
        c.push_back({static_cast<float>(x), base - height * Fbm(x / scale, 0.5f, 4, seed)});
    c.push_back({static_cast<float>(W), bottom});
    return Path{}.Add(c);
}

// The field's colour: grass and bare earth in perspective, hazy towards the horizon. The
// noise is smooth at screen scale, so it is sampled every few pixels and blended in between.
Rgba GroundColour(float x, float y)
{
    // Built once on the first call and kept for every later pixel, since the whole ground and the
    // track and camp fills all call this.
    static const auto fields = [] {
        auto sample = [](float octaveScale, int octaves, unsigned seed, float offset) {
            return SampleField(W, H, 3, [=](float px, float py) {
                // rel is the distance below a point 40 pixels above the horizon, floored at 1 to
                // avoid dividing by zero; u spreads from the centre column 840 and v grows as rel
                // shrinks, so the texture packs tighter near the horizon.
                float rel = std::max(1.0f, py - horizon + 40);
                float u = (px - 840) / rel * 4.0f, v = 8600.0f / rel;
                return Fbm(u * octaveScale + offset, v * octaveScale, octaves, seed);
            });
        };
        return std::array<Field, 3>{sample(0.9f, 3, 11, 0), sample(0.45f, 3, 12, 3), sample(4.5f, 2, 13, 0)};
    }();
    float grass = fields[0].At(x, y), dirt = fields[1].At(x, y), detail = fields[2].At(x, y);
    // Two greens mixed by the grass noise, then bare earth blended in where the dirt noise rises
    // from 0.45 to 0.62.
    Rgba base = Mix(Mix(Rgb(92, 100, 52), Rgb(118, 118, 62), grass), Rgb(138, 114, 78), Smooth(0.45f, 0.62f, dirt));
    // Per-pixel grain from a hash of the integer position, adding at most 0.035 either way to the
    // shade.
    float grain = Hash2(static_cast<int>(x), static_cast<int>(y), 14) - 0.5f;
    base = Shade(base, 0.86f + 0.28f * detail + grain * 0.07f);
    float d = Depth(y);
    // Far rows stay near 1.05, the bottom row drops to 0.84.
    base = Shade(base, 1.06f - 0.22f * d);
    // Haze is 0.8 at the horizon and falls off with a 70-pixel scale: about 0.29 seventy pixels
    // below, almost nothing 210 below.
    return Mix(base, Rgb(196, 184, 150), std::exp(-(y - horizon) / 70) * 0.8f);
}

void Crater(Canvas& c, float cx, float cy, float size)
{
    float rx = size, ry = size * 0.38f;
    // A wide faint stain, a textured rim and a dark pit lit towards the lower right, each smaller
    // than the last; ry at 0.38 of size flattens the crater to the ground.
    Fill(c, EllipsePath(cx, cy + ry * 0.1f, rx * 1.35f, ry * 1.5f), WithAlpha(Rgb(84, 70, 48), 0.35f));
    FillPath(c, EllipsePath(cx, cy, rx * 1.12f, ry * 1.22f), Textured(Rgb(150, 128, 92), 0.12f, 3, 5));
    FillPath(c, EllipsePath(cx, cy + ry * 0.08f, rx, ry),
             RadialGradient(cx + rx * 0.25f, cy + ry * 0.3f, rx, Rgb(104, 86, 62), Rgb(48, 40, 30)));
}

void Sandbag(Canvas& c, float x, float y, float w, float h, unsigned seed)
{
    // Shadow first, offset by a fraction of the height; the bag shades from light top to dark
    // bottom, and a thin seam sits at 45% height, at least 0.8 pixel thick.
    Fill(c, RoundRectPath(x + h * 0.15f, y + h * 0.2f, w, h, h * 0.45f), WithAlpha(ink, 0.45f));
    FillPath(c, RoundRectPath(x, y, w, h, h * 0.45f), [=](float px, float py) {
        float t = std::clamp((py - y) / h, 0.0f, 1.0f);
        Rgba base = Mix(Rgb(206, 186, 136), Rgb(132, 114, 78), t);
        return Shade(base, 0.92f + 0.16f * Fbm(px / 2.5f, py / 2.5f, 2, seed));
    });
    Fill(c, RectPath(x + w * 0.15f, y + h * 0.45f, w * 0.7f, std::max(0.8f, h * 0.08f)), WithAlpha(Rgb(96, 80, 56), 0.6f));
}

// A low wall of sandbags, curved towards the enemy: a forward post of the camp.
void SandbagNest(Canvas& c, float cx, float cy, unsigned seed)
{
    float d = Depth(cy);
    float bw = 46 * d, bh = 18 * d;
    // Three rows of 4, 4 and 3 bags; odd rows are shifted half a bag.
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 4 - (row == 2); ++i) {
            // t runs from -0.75 to 0.75 across a row; 1 - t squared is largest in the middle, so
            // the middle bags move furthest left and the row bows towards the field, while the
            // outer bags drop a little.
            float t = (i - 1.5f + (row % 2) * 0.5f) / 2;
            float x = cx + (i - 2 + (row % 2) * 0.5f) * bw * 0.9f - 18 * d * (1 - t * t);
            float y = cy - row * bh * 0.75f + t * t * 6 * d;
            Sandbag(c, x, y, bw, bh, seed + row * 7 + i);
        }
}

void BarbedWire(Canvas& c, float x, float top, float bottom, unsigned seed)
{
    Rng rng(seed);
    std::vector<Vec2> posts;
    // Posts are spaced 30 + 80 Depth(y) apart: about 34 pixels near the horizon, 110 at the
    // bottom, each with a little random sideways offset.
    for (float y = top; y < bottom; y += 30 + 80 * Depth(y)) posts.push_back({x - 14 * Depth(y) + rng.Range(-3, 3), y});
    const Rgba wire = Rgb(54, 50, 46);
    for (int strand = 0; strand < 2; ++strand) {
        std::vector<Vec2> line;
        // Two strands, 12 and 26 depth-scaled pixels above each post's foot.
        for (const Vec2& p : posts) line.push_back({p.x, p.y - (12 + 14 * strand) * Depth(p.y)});
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 a = line[i], b = line[i + 1];
            float d = Depth(b.y);
            // Each span bends through a midpoint pushed down and right to sag; barbs are small X
            // shapes at 0.2, 0.5 and 0.8 along it.
            Fill(c, StrokePath({a, {(a.x + b.x) / 2 + 3 * d, (a.y + b.y) / 2 + 4 * d}, b}, 0.8f + d), WithAlpha(wire, 0.9f));
            for (float t = 0.2f; t < 1; t += 0.3f) {
                Vec2 m{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                Fill(c, StrokePath({{m.x - 3 * d, m.y - 2 * d}, {m.x + 3 * d, m.y + 2 * d}}, 0.6f + 0.6f * d), wire);
                Fill(c, StrokePath({{m.x - 3 * d, m.y + 2 * d}, {m.x + 3 * d, m.y - 2 * d}}, 0.6f + 0.6f * d), wire);
            }
        }
    }
    // Posts are drawn after the wire so they stand in front of it; this loop draws from rng again,
    // after the strands.
    for (const Vec2& p : posts) {
        float d = Depth(p.y);
        Fill(c, EllipsePath(p.x + 4 * d, p.y, 6 * d, 2 * d), WithAlpha(ink, 0.3f));
        Fill(c, StrokePath({{p.x, p.y}, {p.x + rng.Range(-2, 2) * d, p.y - 44 * d}}, 6 * d + 1.5f), Rgb(104, 78, 48));
    }
}

// A low bush of a few round clumps.
void Bush(Canvas& c, float x, float y, float s, unsigned seed)
{
    Rng rng(seed);
    Fill(c, EllipsePath(x + 4 * s, y, 26 * s, 6 * s), WithAlpha(ink, 0.3f));
    // Six clumps at random offsets, each lit from its top and mottled with noise seeded per clump.
    for (int k = 0; k < 6; ++k) {
        float bx = x + rng.Range(-18, 18) * s, by = y - rng.Range(4, 16) * s, r = rng.Range(8, 13) * s;
        FillPath(c, EllipsePath(bx, by, r, r * 0.85f), [=](float px, float py) {
            float light = 1.25f - 0.6f * std::clamp((py - (by - r)) / (2 * r), 0.0f, 1.0f);
            return Shade(Rgb(66, 84, 38), light * (0.85f + 0.3f * Fbm(px / 3, py / 3, 2, seed + k)));
        });
    }
}

// Anti-tank obstacle: three crossed steel beams.
void Hedgehog(Canvas& c, float cx, float cy)
{
    // Three crossed beams of width 0.22 s, with s 26 pixels at full depth.
    float s = 26 * Depth(cy);
    Fill(c, EllipsePath(cx + s * 0.3f, cy + s * 0.1f, s * 1.2f, s * 0.3f), WithAlpha(ink, 0.35f));
    Rgba steelLight = Rgb(130, 120, 108), steelDark = Rgb(72, 64, 58);
    Fill(c, StrokePath({{cx - s, cy}, {cx + s * 0.8f, cy - s * 1.5f}}, s * 0.22f), steelDark);
    Fill(c, StrokePath({{cx + s, cy}, {cx - s * 0.7f, cy - s * 1.5f}}, s * 0.22f), steelLight);
    Fill(c, StrokePath({{cx, cy + s * 0.15f}, {cx + s * 0.1f, cy - s * 1.7f}}, s * 0.22f), Shade(steelLight, 0.85f));
}

void Tent(Canvas& c, float x, float y, float s)
{
    // A-frame tent: front triangle facing the field, roof going back to the right
    Fill(c, EllipsePath(x + 60 * s, y + 2 * s, 70 * s, 10 * s), WithAlpha(ink, 0.35f));
    // The roof runs back to the right from the apex at (x + 30 s); the front triangle drawn after
    // it covers its left edge.
    Path roof = PolyPath({{x + 30 * s, y - 52 * s}, {x + 110 * s, y - 56 * s}, {x + 130 * s, y}, {x + 60 * s, y}});
    FillPath(c, roof, [=](float px, float py) {
        return Shade(Textured(olive, 0.1f, 4, 31)(px, py), 0.8f + 0.3f * (py - (y - 56 * s)) / (56 * s));
    });
    Path front = PolyPath({{x, y}, {x + 30 * s, y - 52 * s}, {x + 60 * s, y}});
    FillPath(c, front, Textured(Shade(olive, 1.15f), 0.1f, 4, 32));
    Fill(c, PolyPath({{x + 22 * s, y}, {x + 30 * s, y - 30 * s}, {x + 38 * s, y}}), Rgb(40, 38, 28));
    Fill(c, StrokePath({{x + 30 * s, y - 52 * s}, {x + 110 * s, y - 56 * s}}, 2.5f * s), Shade(olive, 0.6f));
    Fill(c, StrokePath({{x + 30 * s, y - 52 * s}, {x + 30 * s, y - 60 * s}}, 2 * s), Rgb(92, 70, 44));
}

void Crate(Canvas& c, float x, float y, float s, unsigned seed)
{
    Fill(c, RectPath(x + 4 * s, y + 4 * s, 40 * s, 30 * s), WithAlpha(ink, 0.4f));
    FillPath(c, RectPath(x, y, 40 * s, 30 * s), Textured(Rgb(150, 112, 64), 0.14f, 3, seed));
    // The lid and the right side are lighter and darker parallelograms offset 6 s up and right,
    // giving the box a top and a side.
    Fill(c, PolyPath({{x, y}, {x + 40 * s, y}, {x + 46 * s, y - 6 * s}, {x + 6 * s, y - 6 * s}}), Rgb(176, 136, 84));
    Fill(c, PolyPath({{x + 40 * s, y}, {x + 46 * s, y - 6 * s}, {x + 46 * s, y + 24 * s}, {x + 40 * s, y + 30 * s}}), Rgb(116, 84, 48));
    Fill(c, StrokePath({{x + 2 * s, y + 2 * s}, {x + 38 * s, y + 28 * s}}, 2.2f * s), Rgb(120, 88, 50));
    Fill(c, CenteredText("AMMO", x + 20 * s, y + 15 * s, {7 * s, 1.2f}), Rgb(60, 46, 28));
}

void Barrel(Canvas& c, float x, float y, float s)
{
    // The gradient runs across the barrel's width, light on the left, to round it.
    FillPath(c, RoundRectPath(x, y, 18 * s, 26 * s, 3 * s), LinearGradient(x, 0, Rgb(110, 120, 60), x + 18 * s, 0, Rgb(50, 56, 28)));
    Fill(c, EllipsePath(x + 9 * s, y + 1 * s, 9 * s, 3 * s), Rgb(130, 140, 74));
    for (float k : {0.33f, 0.66f}) Fill(c, RectPath(x, y + 26 * s * k, 18 * s, 1.5f * s), Rgb(44, 50, 24));
}

void Watchtower(Canvas& c, float x, float ground, float h)
{
    const Rgba wood = Rgb(104, 80, 52), woodDark = Rgb(70, 52, 34);
    float top = ground - h;
    // Each leg leans 8 pixels inward towards the platform.
    for (float lx : {x, x + 40}) Fill(c, StrokePath({{lx, ground}, {lx + (lx == x ? 8 : -8), top}}, 4), woodDark);
    Fill(c, StrokePath({{x + 2, ground - 10}, {x + 36, top + 20}}, 2.5f), wood);
    Fill(c, StrokePath({{x + 38, ground - 10}, {x + 4, top + 20}}, 2.5f), wood);
    FillPath(c, RectPath(x - 6, top - 22, 52, 24), Textured(wood, 0.15f, 3, 41));
    // Sandbags along the platform every 9 pixels, each seeded by its x so they differ.
    for (float sx = x - 4; sx < x + 44; sx += 9) Sandbag(c, sx, top - 10, 10, 8, 43 + static_cast<unsigned>(sx));
    Fill(c, StrokePath({{x - 4, top - 22}, {x - 4, top - 48}}, 2.5f), woodDark);
    Fill(c, StrokePath({{x + 44, top - 22}, {x + 44, top - 48}}, 2.5f), woodDark);
    FillPath(c, PolyPath({{x - 14, top - 46}, {x + 20, top - 64}, {x + 54, top - 46}}), Textured(olive, 0.12f, 3, 44));
}

void Flag(Canvas& c, float x, float ground, float h)
{
    Fill(c, StrokePath({{x, ground}, {x, ground - h}}, 3), Rgb(150, 150, 140));
    Fill(c, EllipsePath(x, ground - h, 3.5f, 3.5f), brass);
    Contour cloth;
    // The top edge is traced forward and the bottom edge back, closing the cloth; the wave's
    // height grows with t, so the edge on the pole stays straight.
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.0f;
        cloth.push_back({x + 1 + t * 70, ground - h + 4 + Sin(t * 5 + 0.5f) * 4 * t});
    }
    for (int i = 16; i >= 0; --i) {
        float t = i / 16.0f;
        cloth.push_back({x + 1 + t * 70, ground - h + 46 + Sin(t * 5 + 0.5f) * 4 * t});
    }
    FillPath(c, Path{}.Add(cloth), [=](float px, float) {
        float t = (px - x) / 70;
        return Shade(Rgb(64, 110, 56), 1.0f + 0.18f * Sin(t * 5 + 2.0f));
    });
    // The emblem's centre follows the cloth's wave at its middle, t = 0.5, where the top edge's
    // amplitude is 2.
    float yc = ground - h + 25 + Sin(0.5f * 5 + 0.5f) * 2;
    Fill(c, RingPath(x + 35, yc, 10, 3.5f), sand);
    Fill(c, StrokePath({{x + 35, yc - 10}, {x + 35, yc + 10}}, 3), sand);
    Fill(c, StrokePath({{x + 25, yc}, {x + 45, yc}}, 3), sand);
}

void Bunker(Canvas& c, float x, float y)
{
    Fill(c, EllipsePath(x + 90, y + 8, 110, 18), WithAlpha(ink, 0.4f));
    // Body, then a lighter roof slab, a dark firing slit and sandbags along its foot every 34
    // pixels.
    FillPath(c, PolyPath({{x, y}, {x + 20, y - 60}, {x + 200, y - 64}, {x + 220, y}}), Textured(Rgb(150, 146, 132), 0.1f, 5, 51));
    Fill(c, PolyPath({{x + 20, y - 60}, {x + 200, y - 64}, {x + 190, y - 74}, {x + 30, y - 70}}), Rgb(176, 172, 158));
    Fill(c, RoundRectPath(x + 40, y - 44, 90, 12, 4), Rgb(34, 32, 28));
    for (float sx = x - 4; sx < x + 220; sx += 34) Sandbag(c, sx, y - 16, 36, 16, 52 + static_cast<unsigned>(sx));
}

}  // namespace

Canvas Battlefield()
{
    Canvas c = MakeCanvas(W, H, {0, 0, 0, 1});
    // sky with high cloud
    FillPath(c, RectPath(0, 0, W, horizon + 2), [](float x, float y) {
        float t = y / horizon;
        Rgba sky = Mix(Rgb(62, 104, 156), Rgb(222, 204, 168), std::pow(t, 1.7f));
        float cloud = Smooth(0.5f, 0.78f, Fbm(x / 240, y / 55, 4, 3)) * (1 - t * 0.6f);
        return Mix(sky, Rgb(244, 238, 226), cloud * 0.7f);
    });
    FillPath(c, Ridge(horizon - 10, 70, 260, 21, horizon + 2), [](float, float y) {
        return Mix(Rgb(136, 146, 160), Rgb(170, 172, 168), std::clamp((y - 180) / 80, 0.0f, 1.0f));
    });
    FillPath(c, Ridge(horizon + 2, 34, 140, 22, horizon + 4), Solid(Rgb(128, 130, 110)));
    // a tree line on the horizon
    for (int x = 0; x < W; x += 7) {
        // Only noise above 0.52 makes a tree: n of 0.6 gives a radius of 3 + 36 x 0.08, about 5.9.
        float n = Fbm(x / 60.0f, 2.5f, 3, 25);
        if (n < 0.52f) continue;
        float r = 3 + 9 * (n - 0.52f) * 4;
        Fill(c, EllipsePath(static_cast<float>(x), horizon - r * 0.6f, r, r), Rgb(92, 104, 72));
    }
    FillPath(c, RectPath(0, horizon, W, H - horizon), GroundColour);

    // a dusty track the enemies come along, with ruts
    Contour road, rutA, rutB;
    // The top edge is traced left to right and the bottom edge right to left, so the two make one
    // closed band from about row 578 to 700.
    for (int x = 0; x <= W; x += 10) road.push_back({static_cast<float>(x), 600 + 22 * Sin(x / 300.0f)});
    for (int x = W; x >= 0; x -= 10) road.push_back({static_cast<float>(x), 676 + 24 * Sin(x / 300.0f + 0.2f)});
    FillPath(c, Path{}.Add(road), [](float x, float y) {
        return Mix(GroundColour(x, y), Shade(Rgb(164, 140, 100), 0.9f + 0.2f * Fbm(x / 30, y / 8, 3, 61)), 0.75f);
    });
    for (float off : {628.0f, 652.0f}) {
        std::vector<Vec2> rut;
        for (int x = 0; x <= W; x += 10) rut.push_back({static_cast<float>(x), off + 23 * Sin(x / 300.0f + 0.1f)});
        Fill(c, StrokePath(rut, 5), WithAlpha(Rgb(96, 78, 54), 0.45f));
    }

    // The fixed seed makes the same field each run; every draw below comes from this one sequence.
    Rng rng(2024);
    // grass tufts and stones across the field
    for (int i = 0; i < 900; ++i) {
        float y = rng.Range(horizon + 8, H);
        // x stops at 1470, short of the camp's sandbag wall at about 1474.
        float x = rng.Range(0, 1470);
        float d = Depth(y);
        // Seven in ten are grass tufts of five blades, the rest stones with a shadow.
        if (rng.Unit() < 0.7f) {
            Rgba g = rng.Unit() < 0.5f ? Rgb(70, 86, 40) : Rgb(126, 134, 70);
            for (int k = -2; k <= 2; ++k)
                Fill(c, StrokePath({{x, y}, {x + k * 3 * d + rng.Range(-1, 1), y - rng.Range(5, 11) * d}}, 1.4f * d + 0.4f), g);
        } else {
            float r = rng.Range(2, 6) * d;
            Fill(c, EllipsePath(x + r * 0.4f, y + r * 0.3f, r * 1.2f, r * 0.6f), WithAlpha(ink, 0.35f));
            FillPath(c, EllipsePath(x, y, r * 1.2f, r * 0.7f), LinearGradient(0, y - r, Rgb(176, 168, 150), 0, y + r, Rgb(100, 94, 84)));
        }
    }
    // shell craters, apart from each other and off the track
    std::vector<Vec2> craters;
    // At most 15 craters in 40 tries; a skipped try still uses up its random numbers.
    for (int i = 0; i < 40 && craters.size() < 15; ++i) {
        float y = rng.Range(320, 1010);
        float x = rng.Range(40, 1420);
        // Rows 585 to 700 hold the track, so nothing is placed there.
        if (y > 585 && y < 700) continue;
        // The vertical gap counts 2.5 times, matching the flat ellipses; craters near the horizon
        // may sit closer since the minimum shrinks with Depth.
        bool apart = std::all_of(craters.begin(), craters.end(), [&](Vec2 o) { return Hypot(o.x - x, (o.y - y) * 2.5f) > 160 * Depth(y); });
        if (!apart) continue;
        craters.push_back({x, y});
        Crater(c, x, y, rng.Range(26, 62) * Depth(y));
    }
    // A bush on the track is skipped after only its row is drawn, which shifts the numbers every
    // later bush receives.
    for (int i = 0; i < 14; ++i) {
        float y = rng.Range(horizon + 20, H - 20);
        if (y > 585 && y < 700) continue;
        // Drawn one after the other, not as arguments of one call, whose order compilers choose.
        const float size = Depth(y) * rng.Range(1.3f, 2.0f);
        const float x = rng.Range(20, 1440);
        Bush(c, x, y, size, 300 + i);
    }
    // forward posts: wire and tank traps before the camp
    BarbedWire(c, 1000, horizon + 30, H, 71);
    // Four hedgehogs near x 960, each jittered by up to 10 pixels.
    for (float y : {330.0f, 470.0f, 720.0f, 900.0f}) Hedgehog(c, 960 + rng.Range(-10, 10), y);
    // Each nest is seeded by its row, so the four differ.
    for (float y : {360.0f, 540.0f, 800.0f, 1000.0f}) SandbagNest(c, 770, y, static_cast<unsigned>(y));

    // the camp
    FillPath(c, PolyPath({{1500, horizon}, {W, horizon}, {W, H}, {1480, H}}), [](float x, float y) {
        return Mix(GroundColour(x, y), Shade(Rgb(150, 130, 96), 0.9f + 0.2f * Fbm(x / 20, y / 10, 2, 81)), 0.6f);
    });
    Watchtower(c, 1560, horizon + 40, 150);
    Flag(c, 1596, horizon + 64, 210);
    Tent(c, 1540, 470, 0.9f);
    Barrel(c, 1640, 430, 1.0f);
    Barrel(c, 1660, 436, 1.0f);
    Crate(c, 1560, 620, 1.4f, 91);
    Crate(c, 1610, 640, 1.4f, 92);
    Crate(c, 1585, 600, 1.4f, 93);
    Tent(c, 1530, 860, 1.3f);
    Bunker(c, 1520, 1040);
    // sandbag wall along the camp's front
    for (float y = horizon + 6; y < H + 10;) {
        float d = Depth(y);
        float bh = 15 * d + 3, bw = 34 * d + 6;
        float x0 = 1474 - 6 * d;
        int row = static_cast<int>(y);
        // Two bags a row, shifted by 0.3 of a bag whenever the integer row divided by 7 is odd,
        // which staggers the wall.
        for (int k = 0; k < 2; ++k) Sandbag(c, x0 + k * bw * 0.85f + ((row / 7) % 2) * bw * 0.3f, y, bw, bh, 100 + row + k);
        y += bh * 0.72f;
    }
    Vignette(c, 0.18f);
    return c;
}

Canvas TitleScreen()
{
    Canvas c = MakeCanvas(W, H, {0, 0, 0, 1});
    const float sunX = 1230, sunY = 700;
    // Both noise fields are sampled on a coarse grid, 4 and 3 pixels, and read by the sky and
    // smoke paints.
    const Field streaks = SampleField(W, H, 4, [](float x, float y) { return Fbm(x / 420, y / 28, 4, 5); });
    const Field smoke = SampleField(W, H, 3, [](float x, float y) { return Fbm(x / 50, y / 50, 4, 7); });
    FillPath(c, RectPath(0, 0, W, H), [&](float x, float y) {
        // The sky runs from dark violet to red at t 0.55 (row 396) and on to orange at row 720.
        float t = y / 720;
        Rgba sky = t < 0.55f ? Mix(Rgb(28, 22, 44), Rgb(120, 50, 50), t / 0.55f) : Mix(Rgb(120, 50, 50), Rgb(244, 150, 70), (t - 0.55f) / 0.45f);
        // Dividing x by 1.6 stretches the sun's glow sideways; it falls off over about 260 pixels.
        float glow = std::exp(-Hypot((x - sunX) / 1.6f, y - sunY) / 260);
        sky = Mix(sky, Rgb(255, 200, 110), glow * 0.7f);
        float streak = Smooth(0.52f, 0.8f, streaks.At(x, y));
        return Mix(sky, Shade(Rgb(90, 40, 50), 0.8f + 0.6f * glow), streak * 0.55f);
    });
    FillPath(c, EllipsePath(sunX, sunY, 110, 110), RadialGradient(sunX, sunY - 30, 120, Rgb(255, 244, 190), Rgb(255, 170, 80)));
    // smoke rising from the front
    for (float sx : {280.0f, 1460.0f}) {
        // Each column widens from 30 to 150 pixels as it rises and drifts 100 pixels right; its
        // density falls from full within 0.2 of the half-width to none at its edge, follows the
        // noise, and thins by 70% towards the top.
        FillPath(c, PolyPath({{sx - 40, 760}, {sx + 40, 760}, {sx + 230, 80}, {sx - 30, 80}}), [&, sx](float x, float y) {
            float t = (760 - y) / 680;
            float centre = sx + t * 100;
            float width = 30 + t * 120;
            float n = smoke.At(x, y + t * 50);
            float dens = Smooth(1.0f, 0.2f, std::abs(x - centre) / width) * Smooth(0.25f, 0.6f, n) * (1 - t * 0.7f);
            return WithAlpha(Rgb(40, 32, 36), dens * 0.85f);
        });
    }
    // far hills, then the dark front line with the enemy on it
    FillPath(c, Ridge(720, 90, 300, 31, H), Solid(Rgb(88, 44, 46)));
    FillPath(c, Ridge(800, 80, 220, 32, H), Solid(Rgb(52, 28, 32)));
    // A sprite is scaled, every pixel is recoloured to one flat colour, and it is composited at
    // (x, y).
    auto silhouette = [&](Canvas art, float scale, float x, float y, Rgba colour) {
        Canvas s = Scaled(art, scale);
        MapPixels(s, [&](Rgba, int, int) { return colour; });
        Composite(c, s, static_cast<int>(x), static_cast<int>(y));
    };
    const Rgba near = Rgb(30, 16, 20), far = Rgb(66, 34, 38);
    // Vehicles and aircraft go between the middle ridge and the front ridge, which then covers
    // their lower parts.
    silhouette(Tank(), 0.9f, 980, 660, far);
    silhouette(MissileTruck(), 0.8f, 1420, 700, far);
    silhouette(Helicopter(), 1.3f, 1080, 330, Rgb(60, 30, 40));
    silhouette(Helicopter(), 0.8f, 1400, 420, Rgb(90, 46, 54));
    silhouette(Jet(), 0.7f, 220, 120, Rgb(70, 40, 60));
    FillPath(c, Ridge(900, 110, 380, 33, H), Solid(Rgb(26, 14, 18)));
    // Seven soldiers 88 pixels apart, odd ones 20 further right, rows staggered by 10, drawn in
    // front of the last ridge.
    for (int i = 0; i < 7; ++i) silhouette(Soldier(), 1.4f, 1010 + i * 88 + (i % 2) * 20, 742 + (i % 3) * 10, near);
    silhouette(Jeep(), 1.3f, 40, 930, near);

    // the name
    FontStyle title{230, 1.5f, 1.0f};
    const float tx = 790, ty = 250;
    // A glow layer: the title fattened by 22, box-blurred and laid over the sky at 0.8 before the
    // letters.
    Canvas glow = MakeCanvas(W, 520);
    Fill(glow, CenteredText("KROM", tx, ty, title, 22), WithAlpha(Rgb(255, 150, 50), 0.9f));
    BoxBlur(glow, 16, 3);
    Composite(c, glow, 0, 0, 0.8f);
    // Then a shadow offset by (10, 12), a dark border 12 wide and a lighter one 4 wide, each under
    // the metal face.
    Fill(c, Transform(CenteredText("KROM", tx, ty, title, 12), 1, 1, 0, 10, 12), WithAlpha(Rgb(10, 4, 6), 0.6f));
    Fill(c, CenteredText("KROM", tx, ty, title, 12), Rgb(24, 20, 18));
    Fill(c, CenteredText("KROM", tx, ty, title, 4), Rgb(120, 110, 96));
    FillPath(c, CenteredText("KROM", tx, ty, title), [&](float x, float y) {
        // t crosses the 230-pixel glyph height from ty - 115: bright to grey down to 0.48, then a
        // dark jump that lightens again to the bottom, like polished chrome.
        float t = (y - (ty - 115)) / 230;
        Rgba metal = t < 0.48f ? Mix(Rgb(250, 244, 226), Rgb(160, 156, 146), t / 0.48f) : Mix(Rgb(92, 90, 84), Rgb(200, 192, 176), (t - 0.48f) / 0.52f);
        // The noise is stretched vertically, giving fine vertical scratches.
        float scratch = Fbm(x / 3, y / 40, 2, 9);
        return Shade(metal, 0.9f + 0.2f * scratch);
    });
    // bullet marks in the steel
    for (Vec2 hole : {Vec2{548, 200}, Vec2{842, 320}, Vec2{1088, 190}}) {
        // Each mark is a light ring of radius 11 with a dark pit of radius 7 lit from its lower
        // right.
        Fill(c, EllipsePath(hole.x, hole.y, 11, 11), Rgb(150, 140, 124));
        FillPath(c, EllipsePath(hole.x, hole.y, 7, 7), RadialGradient(hole.x + 2, hole.y + 2, 7, Rgb(20, 16, 14), Rgb(70, 62, 56)));
    }
    // The subtitle centred under the title and the key hint in the bottom left corner, both with a
    // dark rim.
    Label(c, "Verteidige das Lager", tx, 432, {40, 1.3f, 1.4f}, Solid(Rgb(240, 214, 150)), Rgb(26, 16, 14), 4, 3);
    Label(c, "Esc: Beenden", 120, 1018, {16, 1.2f, 0.8f}, Solid(Rgb(200, 170, 130)), Rgb(26, 16, 14), 2);
    Vignette(c, 0.3f);
    return c;
}
