/*
 * Turns contours into filled pixels. Path gives filled outlines positive signed area and holes
 * negative. FillPath scans each pixel row in five sub-rows, sums the exact horizontal coverage of
 * every inside span under the nonzero winding rule, and blends the paint sampled at each pixel
 * centre by that coverage. The other functions build contours for rectangles, rounded rectangles,
 * ellipses, arcs, strokes and rings, and transform or mirror whole paths.
 */
#include "mediagen/raster.h"

#include "mediagen/same_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int subRows = 5;  // vertical samples per pixel row; horizontal coverage is exact

// This is the shoelace area. Its sign gives the orientation that Add and AddHole normalise.
float SignedArea(const Contour& c)
{
    float a = 0;
    for (size_t i = 0, n = c.size(); i < n; ++i) {
        const Vec2& p = c[i];
        const Vec2& q = c[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

// An edge is stored top-down: x at its top, the change in x per unit y, and dir +1 if the contour
// ran towards larger y or −1 otherwise.
struct Edge {
    float yTop, yBottom, xAtTop, dxdy;
    int dir;
};

struct Crossing {
    float x;
    int dir;
};

int SegmentsFor(float rx, float ry)
{
    float r = std::max(rx, ry);
    // Radius 10 gives 24 segments. Radius 200 would give 252 and is capped at 160.
    return std::clamp(static_cast<int>(r * 1.2f) + 12, 12, 160);
}

}  // namespace

Path& Path::Add(Contour c)
{
    // Fewer than three points enclose nothing and are dropped. A contour with negative area is
    // reversed.
    if (c.size() < 3) return *this;
    if (SignedArea(c) < 0) std::reverse(c.begin(), c.end());
    contours.push_back(std::move(c));
    return *this;
}

Path& Path::AddHole(Contour c)
{
    if (c.size() < 3) return *this;
    // Holes get the opposite sign, so their crossings cancel the outline's winding.
    if (SignedArea(c) > 0) std::reverse(c.begin(), c.end());
    contours.push_back(std::move(c));
    return *this;
}

Path& Path::Add(const Path& other)
{
    // Contours are copied as they are, already oriented by the Path they came from.
    contours.insert(contours.end(), other.contours.begin(), other.contours.end());
    return *this;
}

void FillPath(Canvas& c, const Path& path, const Paint& paint, float opacity)
{
    std::vector<Edge> edges;
    // The bounds include every point, even those on edges skipped below.
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    for (const Contour& ct : path.contours) {
        for (size_t i = 0, n = ct.size(); i < n; ++i) {
            Vec2 p = ct[i], q = ct[(i + 1) % n];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            // Horizontal edges never cross a sub-row and are skipped, as are edges with non-finite
            // ends.
            if (p.y == q.y || !std::isfinite(p.x + p.y + q.x + q.y)) continue;
            int dir = 1;
            if (p.y > q.y) std::swap(p, q), dir = -1;
            edges.push_back({p.y, q.y, p.x, (q.x - p.x) / (q.y - p.y), dir});
        }
    }
    if (edges.empty() || c.w == 0 || c.h == 0) return;
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(c.h - 1, static_cast<int>(std::floor(maxY)));
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int x1 = std::min(c.w - 1, static_cast<int>(std::floor(maxX)));
    if (y0 > y1 || x0 > x1) return;

    // Sorting by top lets each row add newly reached edges simply by advancing next.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.yTop < b.yTop; });
    const int span = x1 - x0 + 1;
    // cover holds partial coverage per pixel, and delta is a difference array for fully covered
    // runs. Both leave room for index span, which is reached when a span ends at the right bound.
    std::vector<float> cover(span + 1), delta(span + 2);
    std::vector<const Edge*> active;
    std::vector<Crossing> cross;
    size_t next = 0;
    const float xLo = static_cast<float>(x0), xHi = static_cast<float>(x1 + 1);

    // Adds one span of a sub-row. Partial pixels at both ends go to cover, and full pixels between
    // them are marked in delta. With xLo 0, a=2.3, b=5.6 and weight w: cover[2] += 0.7w, delta[3]
    // += w, delta[5] −= w, cover[5] += 0.6w, so pixels 3 and 4 get w.
    auto addSpan = [&](float a, float b, float weight) {
        a = std::max(a, xLo) - xLo;
        b = std::min(b, xHi) - xLo;
        if (b <= a) return;
        int ia = static_cast<int>(a), ib = static_cast<int>(b);
        if (ia == ib) {
            cover[ia] += (b - a) * weight;
            return;
        }
        cover[ia] += (ia + 1 - a) * weight;
        delta[ia + 1] += weight;
        delta[ib] -= weight;
        cover[ib] += (b - ib) * weight;
    };

    // Edges join the active list once their top is above y+1 and leave once their bottom is at or
    // above y.
    for (int y = y0; y <= y1; ++y) {
        while (next < edges.size() && edges[next].yTop < y + 1) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->yBottom <= y; });
        if (active.empty()) continue;
        std::fill(cover.begin(), cover.end(), 0.0f);
        std::fill(delta.begin(), delta.end(), 0.0f);
        for (int s = 0; s < subRows; ++s) {
            // Sub-rows sample the centres of five equal bands: y+0.1, y+0.3, … y+0.9.
            float sy = y + (s + 0.5f) / subRows;
            cross.clear();
            for (const Edge* e : active)
                if (sy >= e->yTop && sy < e->yBottom)
                    cross.push_back({e->xAtTop + (sy - e->yTop) * e->dxdy, e->dir});
            std::sort(cross.begin(), cross.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            int winding = 0;
            // A span between two crossings is inside when the running sum of directions is
            // nonzero. Overlapping contours of a stroke therefore count once.
            for (size_t i = 0; i + 1 < cross.size(); ++i) {
                winding += cross[i].dir;
                if (winding != 0) addSpan(cross[i].x, cross[i + 1].x, 1.0f / subRows);
            }
        }
        float run = 0;
        for (int i = 0; i < span; ++i) {
            run += delta[i];
            // The running sum of delta adds the full-pixel runs to the partial cover. Pixels whose
            // coverage times opacity is at most 1/1024 are left untouched.
            float a = std::min(1.0f, cover[i] + run) * opacity;
            if (a <= 1.0f / 1024) continue;
            float px = static_cast<float>(x0 + i) + 0.5f, py = y + 0.5f;
            BlendPixel(c.At(x0 + i, y), paint(px, py), a);
        }
    }
}

Contour RectContour(float x, float y, float w, float h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Contour RoundRectContour(float x, float y, float w, float h, float r)
{
    // The radius is clamped to half the shorter side, and each quarter arc uses between 3 and 16
    // steps.
    r = std::clamp(r, 0.0f, std::min(w, h) * 0.5f);
    if (r <= 0) return RectContour(x, y, w, h);
    Contour c;
    const int steps = std::clamp(static_cast<int>(r), 3, 16);
    const float pi = std::numbers::pi_v<float>;
    Vec2 centres[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= steps; ++i) {
            // Quarter arcs go top-right, bottom-right, bottom-left, top-left, with angles starting
            // at −π/2. Straight sides join the end of one arc to the start of the next.
            float a = -pi / 2 + (k + static_cast<float>(i) / steps) * pi / 2;
            c.push_back({centres[k].x + Cos(a) * r, centres[k].y + Sin(a) * r});
        }
    return c;
}

Contour EllipseContour(float cx, float cy, float rx, float ry)
{
    Contour c;
    int n = SegmentsFor(rx, ry);
    const float step = 2 * std::numbers::pi_v<float> / n;
    for (int i = 0; i < n; ++i) c.push_back({cx + Cos(i * step) * rx, cy + Sin(i * step) * ry});
    return c;
}

Contour ArcContour(float cx, float cy, float rx, float ry, float a0, float a1)
{
    Contour c{{cx, cy}};
    // Builds a pie slice from the centre. Segments follow the sweep's share of a full turn, with
    // at least 2.
    int n = std::max(2, static_cast<int>(SegmentsFor(rx, ry) * std::abs(a1 - a0) / 6.28f) + 1);
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * i / n;
        c.push_back({cx + Cos(a) * rx, cy + Sin(a) * ry});
    }
    return c;
}

Contour PolyContour(std::initializer_list<Vec2> pts)
{
    return Contour(pts);
}

Path RectPath(float x, float y, float w, float h)
{
    return Path{}.Add(RectContour(x, y, w, h));
}

Path RoundRectPath(float x, float y, float w, float h, float r)
{
    return Path{}.Add(RoundRectContour(x, y, w, h, r));
}

Path EllipsePath(float cx, float cy, float rx, float ry)
{
    return Path{}.Add(EllipseContour(cx, cy, rx, ry));
}

Path PolyPath(std::initializer_list<Vec2> pts)
{
    return Path{}.Add(Contour(pts));
}

Path StrokePath(const std::vector<Vec2>& pts, float width, bool closed)
{
    Path p;
    float r = width * 0.5f;
    size_t n = pts.size();
    size_t segs = closed ? n : (n ? n - 1 : 0);
    for (size_t i = 0; i < segs; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        float dx = b.x - a.x, dy = b.y - a.y, len = Hypot(dx, dy);
        if (len < 1e-6f) continue;
        float nx = -dy / len * r, ny = dx / len * r;
        // Each segment becomes a quad offset by half the width on both sides. The discs added
        // after it round every join and end.
        p.Add({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
    }
    for (const Vec2& v : pts) p.Add(EllipseContour(v.x, v.y, r, r));
    return p;
}

Path RingPath(float cx, float cy, float r, float width)
{
    Path p;
    p.Add(EllipseContour(cx, cy, r + width / 2, r + width / 2));
    p.AddHole(EllipseContour(cx, cy, r - width / 2, r - width / 2));
    return p;
}

Path Transform(const Path& p, float sx, float sy, float angle, float tx, float ty)
{
    Path out;
    // Scales first, then rotates by angle, then translates.
    float cs = Cos(angle), sn = Sin(angle);
    for (const Contour& c : p.contours) {
        Contour t;
        t.reserve(c.size());
        for (Vec2 v : c) {
            float x = v.x * sx, y = v.y * sy;
            t.push_back({x * cs - y * sn + tx, x * sn + y * cs + ty});
        }
        if (sx * sy < 0) std::reverse(t.begin(), t.end());  // keep filled areas counter-clockwise
        out.contours.push_back(std::move(t));
    }
    return out;
}

Path MirrorX(const Path& p, float axisX)
{
    Path out;
    for (const Contour& c : p.contours) {
        Contour t(c.rbegin(), c.rend());  // mirroring flips orientation; reversing restores it
        for (Vec2& v : t) v.x = 2 * axisX - v.x;
        out.contours.push_back(std::move(t));
    }
    return out;
}
