#include <cmath>

#include "mediagen/art.h"
#include "mediagen/art_kit.h"

Canvas Pointer()
{
    // the tip sits at (2, 2): the game draws the pointer with its top-left on the mouse position
    Canvas c = MakeCanvas(24, 32);
    std::vector<Vec2> arrow{{1.8f, 1.8f}, {1.8f, 24}, {7, 18.5f}, {11.5f, 28.5f}, {15.5f, 26.5f}, {11, 17.5f}, {18.5f, 17.5f}};
    Path shape = Path{}.Add(Contour(arrow));
    Fill(c, StrokePath(arrow, 2.0f, true), palette::ink);
    Fill(c, shape, palette::ink);
    FillPath(c, Transform(shape, 0.78f, 0.8f, 0, 1.1f, 2.4f), LinearGradient(2, 2, Rgb(255, 236, 170), 12, 24, palette::brass));
    return c;
}

Canvas Crosshair()
{
    // centred on the middle of pixel (15, 15): the game draws it at the mouse position minus 15
    Canvas c = MakeCanvas(30, 30);
    const float cx = 15.5f, cy = 15.5f;
    Path ring = RingPath(cx, cy, 9.5f, 1.8f);
    Path ticks;
    for (int k = 0; k < 4; ++k) {
        float dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
        ticks.Add(StrokePath({{cx + dx * 4.5f, cy + dy * 4.5f}, {cx + dx * 11.6f, cy + dy * 11.6f}}, 1.8f));
    }
    Fill(c, RingPath(cx, cy, 9.5f, 4.2f), Rgb(30, 20, 18));
    for (int k = 0; k < 4; ++k) {
        float dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
        Fill(c, StrokePath({{cx + dx * 4.5f, cy + dy * 4.5f}, {cx + dx * 11.6f, cy + dy * 11.6f}}, 4.0f), Rgb(30, 20, 18));
    }
    Fill(c, ring, Rgb(255, 70, 40));
    Fill(c, ticks, Rgb(255, 70, 40));
    return c;
}
