#pragma once
// Filled paths with anti-aliased edges: every shape of the art is a set of polygons filled by
// the non-zero rule, so overlapping parts of one path (the strokes of a letter) merge cleanly.
#include <vector>

#include "mediagen/canvas.h"

struct Vec2 {
    float x = 0, y = 0;
};

using Contour = std::vector<Vec2>;

struct Path {
    std::vector<Contour> contours;
    // Adds a contour as filled area (turned counter-clockwise) or as a hole (clockwise).
    Path& Add(Contour c);
    Path& AddHole(Contour c);
    Path& Add(const Path& other);
};

void FillPath(Canvas& c, const Path& path, const Paint& paint, float opacity = 1.0f);

// Shapes. Angles in radians; y grows downwards.
Contour RectContour(float x, float y, float w, float h);
Contour RoundRectContour(float x, float y, float w, float h, float r);
Contour EllipseContour(float cx, float cy, float rx, float ry);
Contour ArcContour(float cx, float cy, float rx, float ry, float a0, float a1);  // pie slice
Contour PolyContour(std::initializer_list<Vec2> pts);

Path RectPath(float x, float y, float w, float h);
Path RoundRectPath(float x, float y, float w, float h, float r);
Path EllipsePath(float cx, float cy, float rx, float ry);
Path PolyPath(std::initializer_list<Vec2> pts);
// A thick line through the points with round joins and ends.
Path StrokePath(const std::vector<Vec2>& pts, float width, bool closed = false);
Path RingPath(float cx, float cy, float r, float width);

// Moves, scales and turns a path about the origin, in that order: p' = rot(p * s) + t.
Path Transform(const Path& p, float sx, float sy, float angle, float tx, float ty);
Path MirrorX(const Path& p, float axisX);
