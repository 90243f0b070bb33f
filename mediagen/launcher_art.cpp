/*
 * Draws the launcher's pictures: text buttons, a close button, a textured strip and the logo. Each
 * function starts from MakeCanvas with windowGreen and layers fills from back to front, so later
 * calls cover earlier ones. The noise is seeded with constants, so every run gives the same
 * pixels.
 */
#include <cmath>

#include "mediagen/same_math.h"
#include "mediagen/art.h"
#include "mediagen/art_kit.h"
#include "mediagen/noise.h"

namespace {

// The launcher window's own dark green, so the rounded corners melt into it.
const Rgba windowGreen = Rgb(1, 19, 3);
const Rgba glowGreen = Rgb(110, 200, 90);

}  // namespace

Canvas LauncherButton(const std::string& label)
{
    const float w = 115, h = 28;
    Canvas c = MakeCanvas(static_cast<int>(w), static_cast<int>(h), windowGreen);
    // The outer rounded rectangle forms the 1 px rim. The inner one is inset by another pixel with
    // a smaller radius and covers everything but that rim with a top-to-bottom gradient.
    Fill(c, RoundRectPath(0.5f, 0.5f, w - 1, h - 1, 5), Rgb(76, 140, 66));
    FillPath(c, RoundRectPath(1.5f, 1.5f, w - 3, h - 3, 4), LinearGradient(0, 2, Rgb(46, 88, 40), 0, h - 2, Rgb(12, 36, 12)));
    Fill(c, RoundRectPath(4, 2.5f, w - 8, 1.2f, 0.6f), WithAlpha(Rgb(150, 220, 130), 0.55f));
    Label(c, label, w / 2, h / 2 + 0.5f, {11, 1.25f, 0.45f}, Solid(Rgb(232, 240, 210)), Rgb(4, 20, 4), 1.2f);
    return c;
}

Canvas LauncherCloseButton()
{
    Canvas c = MakeCanvas(28, 28, windowGreen);
    Fill(c, RoundRectPath(1, 1, 26, 26, 5), Rgb(200, 80, 64));
    FillPath(c, RoundRectPath(2, 2, 24, 24, 4), LinearGradient(0, 2, Rgb(176, 44, 34), 0, 26, Rgb(90, 16, 12)));
    Path x = StrokePath({{9, 9}, {19, 19}}, 3.2f);
    x.Add(StrokePath({{19, 9}, {9, 19}}, 3.2f));
    // The same cross, shifted 0.8 px right and down and drawn dark, shows as a shadow under the
    // light cross that is filled next.
    Fill(c, Transform(x, 1, 1, 0, 0.8f, 0.8f), WithAlpha(Rgb(40, 0, 0), 0.7f));
    Fill(c, x, Rgb(255, 236, 220));
    return c;
}

Canvas LauncherStrip()
{
    const float w = 596, h = 28;
    Canvas c = MakeCanvas(static_cast<int>(w), static_cast<int>(h), windowGreen);
    FillPath(c, RectPath(0, 0, w, h), [=](float x, float y) {
        Rgba base = Mix(Rgb(34, 62, 30), Rgb(6, 26, 6), y / h);
        // Dividing x by 9 and y by 3 stretches the grain sideways. Fbm's result of roughly 0..1
        // scales the shade between 0.9 and 1.1.
        return Shade(base, 0.9f + 0.2f * Fbm(x / 9, y / 3, 2, 5));
    });
    Fill(c, RectPath(0, 1, w, 1), WithAlpha(glowGreen, 0.8f));
    Fill(c, RectPath(0, h - 2, w, 1), WithAlpha(glowGreen, 0.45f));
    // a track of chevrons pointing towards the camp, between rivets
    for (float x = 14; x < w - 10; x += 46) {
        // Groups start every 46 px from x=14 (14, 60, … 566), and no group starts within 10 px of
        // the right edge.
        Rivet(c, x, h / 2, 2.4f, Rgb(70, 110, 60));
        for (int k = 0; k < 3; ++k) {
            float cx = x + 14 + k * 8;
            // There are three chevrons per group, at x+14, x+22 and x+30, with alpha rising 0.25,
            // 0.43, 0.61.
            Fill(c, StrokePath({{cx, 9}, {cx + 5, 14}, {cx, 19}}, 2.2f), WithAlpha(glowGreen, 0.25f + 0.18f * k));
        }
    }
    return c;
}

Canvas LauncherLogo()
{
    const float w = 600, h = 144;
    Canvas c = MakeCanvas(static_cast<int>(w), static_cast<int>(h), windowGreen);
    // dusk over the front
    FillPath(c, RectPath(0, 0, w, h), [=](float x, float y) {
        Rgba sky = Mix(Rgb(10, 30, 14), Rgb(160, 90, 40), std::pow(std::clamp(y / 110, 0.0f, 1.0f), 1.6f));
        // This is a Gaussian glow in x, centred at 430 with width 160, that fades in downwards. At
        // x=590 and y=120 it is e^-1≈0.37, and it is mixed in at 0.6 of that.
        float glow = std::exp(-std::pow((x - 430) / 160, 2.0f)) * std::clamp(y / 120, 0.0f, 1.0f);
        return Mix(sky, Rgb(250, 170, 70), glow * 0.6f);
    });
    // hills and a tank on the ridge, in silhouette
    Contour hills{{0, h}};
    // There are 61 points across the width. The Fbm term swings ±14 px around y=104 and the sine
    // adds ±8 more. The two bottom corners close the contour.
    for (int i = 0; i <= 60; ++i) {
        float x = w * i / 60;
        hills.push_back({x, 104 + 14 * (Fbm(x / 90, 3.3f, 3, 9) - 0.5f) * 2 + 8 * Sin(x / 70)});
    }
    hills.push_back({w, h});
    Fill(c, Path{}.Add(hills), Rgb(12, 28, 12));
    Path tank = PolyPath({{452, 100}, {520, 100}, {526, 92}, {446, 92}});
    tank.Add(RoundRectPath(462, 82, 40, 12, 5));
    tank.Add(StrokePath({{496, 86}, {548, 84}}, 3));
    tank.Add(RoundRectPath(446, 97, 80, 9, 4.5f));
    Fill(c, tank, Rgb(12, 28, 12));
    // the name
    Canvas glow = MakeCanvas(static_cast<int>(w), static_cast<int>(h));
    FontStyle big{74, 1.55f, 0.9f};
    Fill(glow, CenteredText("KROM", 230, 62, big, 6), WithAlpha(palette::amber, 0.8f));
    // The amber title is drawn on its own canvas, blurred and composited at 0.7 before the sharp
    // lettering goes on at the same spot, so the glow lies behind it.
    BoxBlur(glow, 6, 2);
    Composite(c, glow, 0, 0, 0.7f);
    Label(
        c, "KROM", 230, 62, big,
        [](float, float y) {
            // t runs 0..1 from y=25 to y=99. The upper half fades from light to grey, and the
            // lower half restarts darker and brightens again.
            float t = std::clamp((y - 25) / 74, 0.0f, 1.0f);
            Rgba hi = Rgb(246, 240, 214), lo = Rgb(150, 150, 132);
            return t < 0.5f ? Mix(hi, lo, t * 2) : Mix(Rgb(96, 98, 86), Rgb(200, 196, 176), (t - 0.5f) * 2);
        },
        Rgb(14, 20, 10), 4, 3);
    Label(c, "Launcher", 230, 122, {14, 1.2f, 1.6f}, Solid(Rgb(230, 210, 150)), Rgb(14, 20, 10), 1.5f);
    Fill(c, RectPath(0, 0, w, 2), WithAlpha(glowGreen, 0.6f));
    Fill(c, RectPath(0, h - 2, w, 2), WithAlpha(glowGreen, 0.6f));
    return c;
}
