/*
 * Paints the menu buttons and the off button as full opaque canvases with no key colour. LookOf
 * turns a ButtonState into colours, a gloss flag and a press offset, and Plate paints the metal
 * face from that Look. MenuButton then adds an icon well, the icon, four rivets and the label,
 * each shifted by the press offset so a pushed button looks sunk in. In the shine state a blurred
 * amber glow also goes under the label.
 */
#include <cmath>

#include "mediagen/same_math.h"
#include "mediagen/art.h"
#include "mediagen/art_kit.h"

namespace {

constexpr int menuW = 300, menuH = 64;

// Everything a state changes; press is added to the x and y of every item MenuButton draws after
// the plate.
struct Look {
    Rgba top, bottom, border, text, icon;
    bool gloss;
    float press;  // pixels the face moves down when pushed
};

Look LookOf(ButtonState s)
{
    switch (s) {
    case ButtonState::Shine:
        return {Rgb(140, 156, 80), Rgb(78, 90, 44), palette::amber, Rgb(255, 240, 180), palette::amber, true, 0};
    case ButtonState::Pushed:
        return {Rgb(44, 52, 28), Rgb(76, 86, 46), Rgb(230, 120, 40), Rgb(255, 176, 70), Rgb(255, 150, 60), false, 2};
    case ButtonState::Normal:
    default:
        return {Rgb(104, 118, 64), Rgb(56, 64, 34), Rgb(132, 140, 96), palette::sand, palette::khaki, false, 0};
    }
}

// Host and Join fill a dark ink copy made by Transform first and then the colour over it. Start
// instead outlines the triangle with a 3.5-pixel ink stroke before filling it.
void Icon(Canvas& c, ButtonIcon icon, float cx, float cy, Rgba color)
{
    switch (icon) {
    case ButtonIcon::Start:
        Fill(c, StrokePath({{cx - 7, cy - 11}, {cx + 11, cy}, {cx - 7, cy + 11}}, 3.5f, true), palette::ink);
        Fill(c, PolyPath({{cx - 7, cy - 11}, {cx + 11, cy}, {cx - 7, cy + 11}}), color);
        break;
    case ButtonIcon::Host: {
        // a radio mast sending
        Path mast = StrokePath({{cx - 6, cy + 12}, {cx, cy - 4}, {cx + 6, cy + 12}}, 3, false);
        mast.Add(StrokePath({{cx - 3.5f, cy + 5}, {cx + 3.5f, cy + 5}}, 2.5f));
        mast.Add(EllipsePath(cx, cy - 5, 3, 3));
        // Two pairs of arcs at radius 11 and 16 around the mast tip. Each arc spans -0.7 to 0.7
        // radians in 8 steps, mirrored left and right by side.
        for (int k = 1; k <= 2; ++k) {
            float r = 6.0f + k * 5;
            for (int side = -1; side <= 1; side += 2) {
                std::vector<Vec2> arc;
                for (int i = 0; i <= 8; ++i) {
                    float a = -0.7f + 1.4f * i / 8;
                    arc.push_back({cx + side * Cos(a) * r, cy - 5 + Sin(a) * r});
                }
                mast.Add(StrokePath(arc, 2.6f));
            }
        }
        Fill(c, Transform(mast, 1, 1, 0, 1, 1), WithAlpha(palette::ink, 0.8f));
        Fill(c, mast, color);
        break;
    }
    case ButtonIcon::Join: {
        // an arrow entering a gate
        Path p = StrokePath({{cx + 2, cy - 12}, {cx + 12, cy - 12}, {cx + 12, cy + 12}, {cx + 2, cy + 12}}, 3.2f);
        p.Add(StrokePath({{cx - 13, cy}, {cx + 4, cy}}, 4));
        p.Add(PolyPath({{cx - 2, cy - 8}, {cx + 8, cy}, {cx - 2, cy + 8}}));
        Fill(c, Transform(p, 1, 1, 0, 1, 1), WithAlpha(palette::ink, 0.8f));
        Fill(c, p, color);
        break;
    }
    }
}

// A metal plate filling the whole picture: the menu draws its buttons without a key colour.
void Plate(Canvas& c, const Look& look, unsigned seed)
{
    const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
    Fill(c, RectPath(0, 0, w, h), Rgb(26, 28, 22));
    Fill(c, RoundRectPath(1, 1, w - 2, h - 2, 7), look.border);
    // Blends from the top colour to the bottom colour between y = 4 and y = h - 4. It then adds
    // texture from the seed, so plates given different seeds get different grain.
    Paint face = [=](float x, float y) {
        Rgba base = Mix(look.top, look.bottom, std::clamp((y - 4) / (h - 8), 0.0f, 1.0f));
        return Textured(base, 0.08f, 5, seed)(x, y);
    };
    FillPath(c, RoundRectPath(3, 3, w - 6, h - 6, 5), face);
    // In MenuButton only Pushed has press above 0; OffButton always passes 0 and so always gets
    // the raised bevel.
    if (look.press > 0) {
        // pushed in: shadow along the top and left inner edge
        FillPath(c, RectPath(3, 3, w - 6, 7), LinearGradient(0, 3, WithAlpha(palette::ink, 0.7f), 0, 10, WithAlpha(palette::ink, 0)));
        FillPath(c, RectPath(3, 3, 6, h - 6), LinearGradient(3, 0, WithAlpha(palette::ink, 0.5f), 9, 0, WithAlpha(palette::ink, 0)));
    } else {
        // raised: a light bevel on top, a dark one at the bottom
        Fill(c, RectPath(5, 4, w - 10, 2), WithAlpha(Shade(look.top, 1.5f), 0.8f));
        Fill(c, RectPath(5, h - 6, w - 10, 2), WithAlpha(palette::ink, 0.45f));
    }
    if (look.gloss) {
        Path sheen = PolyPath({{4, 4}, {w - 4, 4}, {w - 4, h * 0.28f}, {4, h * 0.52f}});
        FillPath(c, sheen, LinearGradient(0, 4, WithAlpha(Rgb(255, 255, 230), 0.38f), 0, h * 0.5f, WithAlpha(Rgb(255, 255, 230), 0.05f)));
    }
}

}  // namespace

Canvas MenuButton(const std::string& label, ButtonIcon icon, ButtonState state)
{
    const Look look = LookOf(state);
    Canvas c = MakeCanvas(menuW, menuH);
    // The seed is 11 plus the icon index, so each icon keeps the same grain across all three
    // states.
    Plate(c, look, 11 + static_cast<unsigned>(icon));
    const float d = look.press;
    // icon well on the left, label in the rest
    Fill(c, RoundRectPath(10 + d, 9 + d, 46, 46, 5), WithAlpha(palette::ink, 0.55f));
    Fill(c, RoundRectPath(11 + d, 10 + d, 44, 44, 4), WithAlpha(Shade(look.bottom, 0.7f), 0.9f));
    Icon(c, icon, 33 + d, 32 + d, look.icon);
    for (float x : {68.0f, menuW - 12.0f})
        for (float y : {12.0f, menuH - 12.0f}) Rivet(c, x + d, y + d, 2.6f, Shade(look.top, 0.9f));
    FontStyle font{28, 1.35f, 0.7f};
    // The glow is painted on its own transparent canvas and blurred there, so the button face
    // stays sharp. It is laid over before the crisp label is drawn.
    if (state == ButtonState::Shine) {
        Canvas glow = MakeCanvas(menuW, menuH);
        Fill(glow, CenteredText(label, 182, 33, font, 3), WithAlpha(palette::amber, 0.9f));
        BoxBlur(glow, 3, 2);
        Composite(c, glow, 0, 0);
    }
    // The gradient runs over the label's height, from y 19 to 47 around its centre at 33.
    Label(c, label, 182 + d, 33 + d, font, LinearGradient(0, 19 + d, Shade(look.text, 1.2f), 0, 47 + d, look.text),
          palette::ink, 2.2f, state == ButtonState::Pushed ? 0 : 2);
    return c;
}

Canvas OffButton(ButtonState state)
{
    // Both Shine and Pushed light the off button; it never moves when pressed.
    const bool lit = state != ButtonState::Normal;
    Look look{lit ? Rgb(214, 64, 44) : Rgb(150, 40, 32), lit ? Rgb(120, 22, 18) : Rgb(84, 20, 16),
              lit ? palette::amber : Rgb(170, 90, 80), Rgb(255, 236, 210), Rgb(255, 236, 210), lit, 0};
    Canvas c = MakeCanvas(100, 44);
    Plate(c, look, 5);
    // power sign
    std::vector<Vec2> arc;
    for (int i = 0; i <= 20; ++i) {
        // Angles run from 1 - pi/2 to 3pi/2 - 1, a circle with a 2-radian gap centred straight up.
        // The stroke from (21, 11) to (21, 22) stands in that gap.
        float a = -1.0f + (2 * 3.14159f - 2.0f) * i / 20 - 3.14159f / 2 + 2.0f;
        arc.push_back({21 + Cos(a) * 9, 23 + Sin(a) * 9});
    }
    Path power = StrokePath(arc, 3.2f);
    power.Add(StrokePath({{21, 11}, {21, 22}}, 3.2f));
    Fill(c, Transform(power, 1, 1, 0, 1, 1), WithAlpha(palette::ink, 0.7f));
    Fill(c, power, look.icon);
    Label(c, "Ende", 64, 23, {13, 1.35f, 0.3f}, Solid(look.text), palette::ink, 1.6f, 1);
    return c;
}
