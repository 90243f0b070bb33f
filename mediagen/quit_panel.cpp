/*
 * Draws the quit dialogue and its two buttons on see-through canvases. The panel is a textured
 * rounded plate with clipped warning stripes, a title, button sockets and rivets. Both buttons
 * come from SmallButton and differ only in colours and an optional back arrow, which pushes the
 * label right.
 */
#include <cmath>

#include "mediagen/art.h"
#include "mediagen/art_kit.h"

namespace {

constexpr float smallW = 140, smallH = 60;

// A rounded button on a see-through surround; the game draws the panel and both buttons with
// their key colours.
Canvas SmallButton(const std::string& label, Rgba top, Rgba bottom, bool backArrow)
{
    Canvas c = MakeCanvas(static_cast<int>(smallW), static_cast<int>(smallH));
    Fill(c, RoundRectPath(2, 2, smallW - 4, smallH - 4, 11), palette::ink);
    // The gradient runs from top to bottom over the 52 px inner height and is then textured.
    FillPath(c, RoundRectPath(4, 4, smallW - 8, smallH - 8, 9),
             [=](float x, float y) { return Textured(Mix(top, bottom, std::clamp((y - 4) / 52, 0.0f, 1.0f)), 0.07f, 5, 3)(x, y); });
    Fill(c, RoundRectPath(8, 6, smallW - 16, 3, 1.5f), WithAlpha(Shade(top, 1.5f), 0.7f));
    Fill(c, RoundRectPath(8, smallH - 10, smallW - 16, 3, 1.5f), WithAlpha(palette::ink, 0.35f));
    float cx = smallW / 2;
    if (backArrow) {
        Path arrow = PolyPath({{12, 30}, {22, 22}, {22, 38}});
        arrow.Add(StrokePath({{21, 30}, {28, 30}}, 5));
        Fill(c, Transform(arrow, 1, 1, 0, 1, 1), WithAlpha(palette::ink, 0.7f));
        Fill(c, arrow, Rgb(240, 230, 190));
        // The arrow takes the left side, so the label centre moves 10 px right and its size drops
        // to 14.5.
        cx += 10;
    }
    const float size = backArrow ? 14.5f : 17;
    Label(c, label, cx, 30, {size, 1.35f, 0.3f}, Solid(Rgb(246, 236, 200)), palette::ink, 1.8f, 1.5f);
    return c;
}

}  // namespace

Canvas QuitPanel()
{
    const float w = 440, h = 164;
    Canvas c = MakeCanvas(static_cast<int>(w), static_cast<int>(h));
    Fill(c, RoundRectPath(2, 2, w - 4, h - 4, 16), palette::ink);
    FillPath(c, RoundRectPath(5, 5, w - 10, h - 10, 13),
             [=](float x, float y) { return Textured(Mix(Rgb(78, 88, 50), Rgb(40, 46, 26), y / h), 0.10f, 7, 21)(x, y); });
    // warning stripes across the top
    Canvas stripes = MakeCanvas(static_cast<int>(w), static_cast<int>(h));
    // Stripes are drawn on their own canvas so they can be clipped to the panel's rounded inner
    // shape before compositing.
    Fill(stripes, RectPath(5, 5, w - 10, 12), palette::amber);
    // Parallelograms repeat every 24 px, starting left of the panel, so the band is striped from
    // its first pixel.
    for (float x = -10; x < w; x += 24)
        Fill(stripes, PolyPath({{x, 17}, {x + 12, 5}, {x + 24, 5}, {x + 12, 17}}), Rgb(40, 36, 24));
    Canvas mask = MakeCanvas(static_cast<int>(w), static_cast<int>(h));
    Fill(mask, RoundRectPath(5, 5, w - 10, h - 10, 13), Rgb(255, 255, 255));
    // Scales every premultiplied channel of each stripe pixel by the mask's coverage, which trims
    // the stripes at the rounded corners.
    for (size_t i = 0; i < stripes.px.size(); ++i) {
        float m = mask.px[i].a;
        Rgba& s = stripes.px[i];
        s = {s.r * m, s.g * m, s.b * m, s.a * m};
    }
    Composite(c, stripes, 0, 0);
    Fill(c, RectPath(5, 17, w - 10, 2), WithAlpha(palette::ink, 0.6f));
    Label(c, "Spiel beenden?", w / 2, 46, {24, 1.35f, 0.5f}, LinearGradient(0, 34, Rgb(255, 244, 200), 0, 58, palette::khaki),
          palette::ink, 2.2f, 2);
    // sockets for the two buttons at (70, 80) and (230, 80)
    for (float x : {70.0f, 230.0f}) Fill(c, RoundRectPath(x - 3, 77, smallW + 6, smallH + 6, 13), WithAlpha(palette::ink, 0.6f));
    // Places rivets at the four corners: x 20 and 420, y 34 and 146.
    for (float x : {20.0f, w - 20})
        for (float y : {34.0f, h - 18}) Rivet(c, x, y, 3.2f, Rgb(110, 118, 80));
    return c;
}

Canvas QuitConfirmButton()
{
    return SmallButton("Beenden", Rgb(206, 60, 42), Rgb(116, 24, 18), false);
}

Canvas ReturnButton()
{
    return SmallButton("Zur\xC3\xBC"
                       "ck",
                       Rgb(112, 130, 66), Rgb(56, 68, 32), true);
}
