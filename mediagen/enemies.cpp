/*
 * Paints each enemy as a side view on a canvas of fixed size, one public function per unit. Each
 * function fills shapes back to front, so a later fill covers an earlier one: far limbs, packs and
 * crews first, then the body, then details and the head. Part, Wheel, Head and Boot are shared
 * pieces placed in canvas pixels. Finish must be the last call, because it works on whatever is
 * painted when it runs.
 */
#include <cmath>
#include <numbers>

#include "mediagen/same_math.h"
#include "mediagen/art.h"
#include "mediagen/art_kit.h"

// Enemies face right, towards the camp. Each gets a dark rim so it reads on any ground, and
// never leaves a see-through pocket inside the figure.

namespace {

using namespace palette;
constexpr float pi = std::numbers::pi_v<float>;

// Rims the figure in ink, clears the border, then seals holes with the same ink. Anything drawn
// after this call gets no rim.
void Finish(Canvas& c)
{
    Outline(c, ink, 1.6f);
    ClearBorder(c);
    SealHoles(c, ink);
}

// Callers pass the part's own vertical extent as top and bottom: the soldier's torso polygon spans
// y 28 to 60 and gets 28, 60. The seed defaults to 7; the tank, helicopter and jet pass others.
void Part(Canvas& c, const Path& p, Rgba base, float top, float bottom, unsigned seed = 7)
{
    FillPath(c, p, Body(base, top, bottom, 0.07f, seed));
}

// A wheel seen from the side: tyre, rim and hub.
void Wheel(Canvas& c, float cx, float cy, float r)
{
    Fill(c, EllipsePath(cx, cy, r, r), Rgb(38, 38, 36));
    // Ten tread blocks sit on the tyre's edge every 36 degrees (k pi/5), each a stroke from 0.78r
    // to 0.98r; for r = 16 that is 12.5 to 15.7 pixels out.
    for (int k = 0; k < 10; ++k) {
        float a = k * pi / 5;
        // clang-format off
        Fill(c, StrokePath({{cx + Cos(a) * r * 0.78f, cy + Sin(a) * r * 0.78f},
                            {cx + Cos(a) * r * 0.98f, cy + Sin(a) * r * 0.98f}}, r * 0.16f),
             Rgb(58, 58, 54));
        // clang-format on
    }
    // The hub of radius 0.58r is lit from 0.2r up and left of centre.
    FillPath(c, EllipsePath(cx, cy, r * 0.58f, r * 0.58f), RadialGradient(cx - r * 0.2f, cy - r * 0.2f, r * 0.7f, Rgb(150, 156, 148), Rgb(72, 78, 74)));
    Fill(c, EllipsePath(cx, cy, r * 0.2f, r * 0.2f), Rgb(46, 48, 46));
}

// A helmeted head looking right.
void Head(Canvas& c, float cx, float cy, float s, bool goggles)
{
    // Every offset scales with s. The face sits 0.5s and the eye 4.2s right of cx, which turns the
    // head to the right.
    Fill(c, EllipsePath(cx + 0.5f * s, cy + 1 * s, 5.6f * s, 6.4f * s), skin);
    Fill(c, EllipsePath(cx + 4.2f * s, cy + 2.2f * s, 1.0f * s, 1.0f * s), Rgb(60, 40, 30));
    // The dome's arc is centred 0.5s above cy with a vertical radius of 8.5s, so its peak is at cy
    // - 9s, the top given to Part.
    Path helmet = Path{}.Add(ArcContour(cx - 0.5f * s, cy - 0.5f * s, 9 * s, 8.5f * s, pi, 2 * pi));
    helmet.Add(RoundRectPath(cx - 10.5f * s, cy - 1.5f * s, 21 * s, 3 * s, 1.5f * s));
    Part(c, helmet, enemy, cy - 9 * s, cy + 1 * s);
    // Only the Gunner passes true.
    if (goggles) {
        Fill(c, RoundRectPath(cx - 4 * s, cy - 6.5f * s, 10 * s, 4 * s, 2 * s), Rgb(60, 50, 40));
        Fill(c, EllipsePath(cx + 3 * s, cy - 4.5f * s, 2.2f * s, 1.6f * s), amber);
    }
}

void Boot(Canvas& c, float heelX, float y, float s)
{
    Fill(c, PolyPath({{heelX, y - 5 * s}, {heelX + 7 * s, y - 5 * s}, {heelX + 12 * s, y - 1.5f * s}, {heelX + 12 * s, y}, {heelX, y}}),
         Rgb(56, 44, 34));
}

}  // namespace

Canvas Soldier()
{
    Canvas c = MakeCanvas(56, 96);
    // The far leg and arm use this shade of the body colour. They go before the torso, which
    // covers their tops.
    const Rgba dark = Shade(enemy, 0.72f);
    // far leg and arm behind the body
    Fill(c, StrokePath({{25, 56}, {21, 72}, {15, 86}}, 8.5f), dark);
    Boot(c, 9, 91, 1);
    Fill(c, StrokePath({{23, 34}, {27, 46}, {36, 47}}, 5.5f), dark);
    Fill(c, RoundRectPath(12, 31, 10, 22, 3), Rgb(70, 66, 50));  // pack
    // near leg
    Part(c, StrokePath({{31, 56}, {37, 72}, {40, 85}}, 9), enemy, 56, 88);
    Boot(c, 36, 91, 1);
    // body with webbing
    Path torso = PolyPath({{19, 31}, {35, 28}, {39, 44}, {37, 59}, {21, 60}, {18, 46}});
    Part(c, torso, enemy, 28, 60);
    Fill(c, RectPath(20, 52, 18, 4), Rgb(70, 62, 46));
    Fill(c, StrokePath({{22, 31}, {36, 52}}, 2.5f), Rgb(70, 62, 46));
    Fill(c, RoundRectPath(29, 46, 6, 6, 1.5f), Rgb(76, 68, 50));
    // rifle across the chest, muzzle forward
    Path rifle = PolyPath({{13, 47}, {22, 43}, {24, 48}, {15, 51}});
    // The stock goes first and the gun after, so the receiver covers the stock's front. Barrel,
    // thinner muzzle and magazine are one path with one fill.
    Fill(c, rifle, Rgb(110, 74, 44));
    Path gun = StrokePath({{21, 45}, {46, 39}}, 4.5f);
    gun.Add(StrokePath({{44, 39.5f}, {55, 37}}, 2));
    gun.Add(PolyPath({{32, 43}, {36, 42}, {37, 50}, {33, 50}}));
    Fill(c, gun, Rgb(58, 60, 60));
    // near arm and hand on the rifle
    Path arm = StrokePath({{30, 33}, {33, 44}, {41, 42}}, 6);
    Part(c, arm, enemy, 30, 46);
    Fill(c, RectPath(28.5f, 36, 6.5f, 3.5f), marking);  // armband
    Fill(c, EllipsePath(42, 41.5f, 2.8f, 2.8f), skin);
    Head(c, 31, 21, 1, false);
    Finish(c);
    return c;
}

Canvas Gunner()
{
    Canvas c = MakeCanvas(84, 104);
    const Rgba dark = Shade(enemy, 0.7f);
    Fill(c, StrokePath({{30, 62}, {25, 80}, {18, 94}}, 11), dark);
    Boot(c, 12, 100, 1.3f);
    Fill(c, RoundRectPath(10, 32, 15, 30, 4), Rgb(72, 66, 48));  // ammo pack
    Path leg = StrokePath({{37, 62}, {44, 80}, {47, 93}}, 11.5f);
    Part(c, leg, enemy, 62, 96);
    Boot(c, 42, 100, 1.3f);
    Path torso = PolyPath({{21, 32}, {42, 28}, {48, 46}, {46, 65}, {24, 66}, {20, 48}});
    Part(c, torso, enemy, 28, 66);
    Fill(c, RectPath(23, 58, 24, 5), Rgb(70, 62, 46));
    // bandolier of brass rounds
    for (int i = 0; i < 8; ++i) {
        // t runs from 0 to 1 over the eight rounds, placing them on a diagonal from (24, 33) to
        // (44, 57), about 2.9 and 3.4 pixels apart.
        float t = i / 7.0f;
        float x = 24 + t * 20, y = 33 + t * 24;
        Fill(c, RoundRectPath(x - 2, y - 3, 4, 6, 1.2f), brass);
    }
    // belt-fed machine gun at the hip
    Fill(c, PolyPath({{14, 54}, {30, 50}, {32, 58}, {16, 61}}), Rgb(104, 70, 42));
    Path body = RoundRectPath(26, 47, 30, 11, 2);
    body.Add(PolyPath({{36, 57}, {42, 57}, {41, 66}, {36, 66}}));
    Fill(c, body, Rgb(60, 62, 62));
    Path jacket = RoundRectPath(54, 47.5f, 22, 8, 3);
    Fill(c, jacket, Rgb(78, 82, 82));
    // Vent holes at x 57, 61, 65, 69 and 73 along the jacket.
    for (float x = 57; x < 74; x += 4) Fill(c, EllipsePath(x, 51.5f, 1.2f, 1.6f), Rgb(40, 42, 42));
    Fill(c, StrokePath({{75, 51.5f}, {83, 51.5f}}, 3), Rgb(58, 60, 60));
    Fill(c, RoundRectPath(34, 58, 12, 10, 2), Rgb(86, 92, 62));  // ammo box
    for (int i = 0; i < 5; ++i) Fill(c, RoundRectPath(30 - i * 1.5f, 62 + i * 3.2f, 5, 2.6f, 1), brass);
    // arms
    Part(c, StrokePath({{31, 34}, {36, 47}, {46, 50}}, 7.5f), enemy, 34, 50);
    Fill(c, RectPath(29.5f, 38, 8, 4), marking);
    Fill(c, EllipsePath(47, 49.5f, 3.4f, 3.4f), skin);
    Head(c, 33, 20, 1.25f, true);
    Finish(c);
    return c;
}

Canvas Jeep()
{
    // The crew go first so the body, whose top edge lies near y 42 to 44, hides their lower
    // halves.
    Canvas c = MakeCanvas(150, 88);
    // gunner standing in the back behind the mounted gun
    Part(c, PolyPath({{38, 26}, {54, 24}, {56, 44}, {38, 44}}), enemy, 24, 44);
    Head(c, 47, 16, 0.95f, false);
    Fill(c, StrokePath({{56, 44}, {56, 26}}, 3.5f), Rgb(60, 62, 62));
    Fill(c, RoundRectPath(44, 18, 26, 8, 2), Rgb(60, 62, 62));
    Fill(c, StrokePath({{68, 21}, {104, 19}}, 3.2f), Rgb(72, 76, 76));
    Fill(c, RoundRectPath(50, 25, 9, 7, 1.5f), Rgb(86, 92, 62));
    // driver behind the windscreen
    Part(c, PolyPath({{76, 32}, {90, 32}, {92, 44}, {76, 44}}), enemy, 32, 44);
    Head(c, 84, 25, 0.85f, false);
    Fill(c, StrokePath({{98, 44}, {92, 22}, {104, 22}, {108, 44}}, 2.6f), Rgb(56, 60, 58));
    Fill(c, PolyPath({{94, 24}, {103, 24}, {106, 42}, {99, 42}}), WithAlpha(glass, 0.85f));
    // body and wheel arches
    Path body = PolyPath({{6, 44}, {112, 42}, {142, 46}, {147, 52}, {147, 64}, {4, 64}});
    Part(c, body, enemy, 40, 66);
    Fill(c, RectPath(6, 44, 138, 2.5f), WithAlpha(enemyLight, 0.9f));
    // Each arch is the upper half of a circle of radius 21 centred at y 66. The wheels of radius
    // 16 at y 68 are drawn later, sit inside it and leave a dark band round their tops.
    for (float x : {36.0f, 116.0f}) Fill(c, Path{}.Add(ArcContour(x, 66, 21, 21, pi, 2 * pi)), enemyDark);
    Fill(c, RoundRectPath(60, 48, 2.5f, 14, 1), WithAlpha(ink, 0.5f));  // door line
    Fill(c, StarPath(78, 55, 6.5f), marking);
    Fill(c, RoundRectPath(1, 44, 9, 20, 4), Rgb(46, 46, 44));  // spare wheel
    Fill(c, EllipsePath(144, 50, 2.8f, 3.2f), amber);
    Fill(c, RectPath(136, 60, 12, 4), Rgb(66, 70, 70));  // bumper
    Wheel(c, 36, 68, 16);
    Wheel(c, 116, 68, 16);
    Finish(c);
    return c;
}

Canvas MissileTruck()
{
    Canvas c = MakeCanvas(230, 110);
    // launch rail and the missile on it, tilted towards the sky
    Path missile = RoundRectPath(0, -10, 150, 20, 9);
    // The missile, nose and fins are built with the axis on y = 0 and the tail at x 0. Each goes
    // through the same Transform with tilt and the mount point (16, 50).
    Path nose = PolyPath({{148, -10}, {162, -7}, {176, 0}, {162, 7}, {148, 10}});
    Path fins = PolyPath({{2, -9}, {-6, -20}, {18, -9}});
    fins.Add(PolyPath({{2, 9}, {-6, 20}, {18, 9}}));
    const float tilt = -0.07f, mx = 16, my = 50;
    Fill(c, StrokePath({{24, 70}, {60, 58}, {150, 56}}, 5), Rgb(70, 74, 70));
    Part(c, Transform(fins, 1, 1, tilt, mx, my), enemyDark, 28, 72);
    FillPath(c, Transform(missile, 1, 1, tilt, mx, my), [&](float x, float y) {
        // The shading measures a pixel's distance from the line y = 50 - 0.07 (x - 16), in units
        // of the missile's half height 10. At x = 116 the axis lies at y 43, so y 48 gives across
        // 0.5 and a shade of 1.15 - 0.2025 - 0.075 = 0.8725.
        float across = (y - (my + tilt * (x - mx))) / 10;  // -1 at the top to 1 at the bottom
        return Shade(Rgb(170, 176, 150), 1.15f - 0.45f * std::clamp(across, -1.0f, 1.0f) * 0.9f - 0.15f * std::abs(across));
    });
    Fill(c, Transform(RectPath(40, -10, 5, 20), 1, 1, tilt, mx, my), Rgb(110, 114, 96));
    Fill(c, Transform(RectPath(100, -10, 5, 20), 1, 1, tilt, mx, my), Rgb(110, 114, 96));
    Part(c, Transform(nose, 1, 1, tilt, mx, my), marking, 30, 60);
    // chassis, cab and eight wheels
    Path chassis = RoundRectPath(6, 66, 178, 14, 3);
    // The chassis comes after the rail so it covers the rail's lower end at (24, 70).
    Part(c, chassis, enemyDark, 66, 80);
    Fill(c, RoundRectPath(20, 60, 150, 8, 2), Rgb(74, 82, 78));
    Path cab = PolyPath({{176, 84}, {176, 44}, {204, 40}, {220, 52}, {228, 62}, {228, 84}});
    Part(c, cab, enemy, 40, 86);
    Fill(c, PolyPath({{182, 47}, {202, 44}, {214, 55}, {182, 56}}), glass);
    Fill(c, PolyPath({{184, 48}, {192, 47}, {186, 55}, {184, 55}}), WithAlpha(Rgb(220, 240, 245), 0.6f));
    Fill(c, StarPath(196, 68, 6), marking);
    Fill(c, EllipsePath(226, 70, 2.5f, 3), amber);
    for (float x : {28.0f, 56.0f, 122.0f, 150.0f, 202.0f}) Wheel(c, x, 92, 13);
    Finish(c);
    return c;
}

Canvas Tank()
{
    Canvas c = MakeCanvas(210, 110);
    Fill(c, StrokePath({{72, 34}, {62, 3}}, 1.6f), Rgb(60, 62, 60));  // antenna
    // tracks
    Fill(c, RoundRectPath(8, 72, 174, 30, 15), Rgb(52, 54, 50));
    // Marks every 7 pixels from x 14, while below 178, give 24 along the track's bottom edge.
    for (float x = 14; x < 178; x += 7) Fill(c, RectPath(x, 99, 3.5f, 3), Rgb(80, 82, 76));
    for (float x : {30.0f, 56.0f, 82.0f, 108.0f, 134.0f, 160.0f}) {
        FillPath(c, EllipsePath(x, 88, 11, 11), RadialGradient(x - 3, 85, 12, Rgb(120, 126, 120), Rgb(58, 62, 58)));
        Fill(c, EllipsePath(x, 88, 3.5f, 3.5f), Rgb(44, 46, 44));
    }
    // hull with a sloped front and side skirt
    Path hull = PolyPath({{6, 70}, {14, 56}, {178, 56}, {196, 68}, {184, 76}, {10, 76}});
    Part(c, hull, enemy, 56, 78, 3);
    Part(c, RoundRectPath(12, 62, 168, 10, 2), Shade(enemy, 0.9f), 62, 72);
    for (float x = 20; x < 178; x += 32) Fill(c, RectPath(x, 62, 1.5f, 10), WithAlpha(ink, 0.4f));
    // turret and the long gun
    Path barrel = StrokePath({{140, 44}, {196, 42}}, 6.5f);
    // Barrel and muzzle brake go before the turret and mantlet, which cover the barrel's root at x
    // 140.
    Fill(c, barrel, Rgb(78, 86, 82));
    Fill(c, RoundRectPath(190, 37, 18, 11, 2), Rgb(66, 72, 70));
    Path turret = PolyPath({{56, 57}, {62, 38}, {84, 30}, {128, 30}, {146, 38}, {152, 50}, {148, 57}});
    Part(c, turret, enemy, 28, 58, 5);
    Fill(c, RoundRectPath(142, 38, 12, 14, 3), Shade(enemy, 0.8f));  // mantlet
    Part(c, RoundRectPath(76, 22, 24, 10, 4), enemy, 22, 32);        // commander's hatch
    Fill(c, StarPath(112, 44, 7.5f), marking);
    Fill(c, TextPath("21", 124, 40, {8, 1.2f}), sand);
    Fill(c, StrokePath({{64, 40}, {140, 33}}, 1.2f), WithAlpha(enemyLight, 0.8f));
    Finish(c);
    return c;
}

Canvas Helicopter()
{
    Canvas c = MakeCanvas(220, 100);
    const Rgba hull = Rgb(84, 96, 80);
    // tail boom, fin and tail rotor
    Part(c, PolyPath({{12, 36}, {104, 42}, {104, 60}, {16, 48}}), hull, 36, 60, 9);
    Part(c, PolyPath({{6, 14}, {18, 14}, {28, 42}, {12, 46}}), hull, 14, 46, 9);
    Fill(c, StrokePath({{13, 16}, {13, 44}}, 3), Rgb(70, 72, 70));
    Fill(c, StrokePath({{2, 30}, {24, 30}}, 3), Rgb(70, 72, 70));
    Fill(c, StarPath(52, 47, 5.5f), marking);
    // fuselage with a stepped tandem canopy
    Path body = PolyPath({{88, 36}, {120, 28}, {168, 30}, {196, 44}, {206, 56}, {196, 68}, {150, 74}, {100, 72}, {86, 60}});
    Part(c, body, hull, 28, 76, 9);
    Fill(c, PolyPath({{130, 30}, {146, 22}, {160, 30}}), Shade(hull, 0.85f));
    Fill(c, PolyPath({{150, 31}, {166, 31}, {192, 45}, {168, 46}}), glass);
    Fill(c, PolyPath({{126, 30}, {148, 30}, {150, 43}, {128, 42}}), glass);
    Fill(c, PolyPath({{154, 33}, {162, 33}, {170, 40}, {160, 40}}), WithAlpha(Rgb(225, 245, 250), 0.7f));
    Fill(c, RoundRectPath(100, 40, 22, 10, 3), Shade(hull, 0.7f));  // engine intake
    // stub wing with rocket pods
    Part(c, PolyPath({{108, 58}, {156, 56}, {154, 62}, {110, 64}}), Shade(hull, 0.9f), 56, 64);
    Fill(c, RoundRectPath(112, 63, 38, 10, 5), Rgb(70, 74, 66));
    for (float y : {66.0f, 70.0f}) Fill(c, EllipsePath(150, y, 2, 1.6f), marking);
    // nose gun and wheels
    Fill(c, EllipsePath(194, 70, 6, 5), Rgb(60, 62, 60));
    Fill(c, StrokePath({{196, 72}, {214, 74}}, 2.5f), Rgb(60, 62, 60));
    Fill(c, StrokePath({{120, 74}, {118, 86}}, 3), Rgb(60, 62, 60));
    Fill(c, StrokePath({{176, 70}, {178, 86}}, 3), Rgb(60, 62, 60));
    Wheel(c, 118, 88, 5.5f);
    Wheel(c, 178, 88, 5.5f);
    // rotor mast and the blades
    Fill(c, RoundRectPath(128, 12, 10, 14, 2), Rgb(64, 68, 62));
    // The blade is a thin diamond from x 18 to 218, widest at the hub near x 132. It comes after
    // the mast so it crosses the mast's top, and the hub cap covers both.
    Fill(c, PolyPath({{18, 10}, {132, 8.5f}, {218, 10}, {132, 13.5f}}), Rgb(54, 56, 52));
    Fill(c, EllipsePath(133, 11, 5, 3.5f), Rgb(80, 84, 78));
    Finish(c);
    return c;
}

Canvas Jet()
{
    // The afterburner flame is filled first. The nozzle and fuselage drawn later cover its inner
    // end, leaving the part left of x 17 showing.
    Canvas c = MakeCanvas(240, 90);
    const Rgba skinGrey = Rgb(132, 142, 148);
    // afterburner
    FillPath(c, EllipsePath(14, 51, 14, 7), RadialGradient(20, 51, 14, Rgb(255, 250, 200), Rgb(255, 120, 30)));
    // tail fin and tailplane
    Part(c, PolyPath({{24, 44}, {10, 6}, {30, 6}, {70, 42}}), skinGrey, 6, 44, 13);
    Fill(c, StarPath(28, 24, 7), marking);
    // fuselage, pointed nose forward
    Path body = PolyPath({{20, 42}, {150, 36}, {196, 38}, {238, 50}, {200, 58}, {34, 60}, {20, 58}});
    Part(c, body, skinGrey, 36, 60, 13);
    Fill(c, RoundRectPath(17, 44, 8, 14, 3), Rgb(70, 66, 62));                               // nozzle
    Fill(c, PolyPath({{150, 56}, {178, 54}, {178, 62}, {150, 64}}), Shade(skinGrey, 0.6f));  // intake
    Fill(c, PolyPath({{222, 46}, {238, 50}, {224, 53}}), Rgb(70, 74, 76));                   // nose cone
    // canopy
    FillPath(c, Path{}.Add(ArcContour(182, 40, 26, 10, pi, 2 * pi)), LinearGradient(0, 30, Rgb(190, 225, 235), 0, 40, glass));
    Fill(c, StrokePath({{172, 34}, {186, 32}}, 1.6f), WithAlpha(Rgb(240, 250, 255), 0.8f));
    // swept wing, tailplane, missiles
    Part(c, PolyPath({{70, 56}, {150, 54}, {98, 80}, {72, 80}}), Shade(skinGrey, 0.85f), 54, 80, 13);
    Part(c, PolyPath({{22, 54}, {58, 54}, {36, 68}, {18, 66}}), Shade(skinGrey, 0.85f), 54, 68, 13);
    // The missile hangs at y 84, and its pylon runs from the wing's lower edge at y 80 down to it.
    for (float y : {84.0f}) {
        Fill(c, StrokePath({{80, y}, {126, y}}, 4.5f), Rgb(200, 204, 196));
        Fill(c, PolyPath({{126, y - 2.2f}, {134, y}, {126, y + 2.2f}}), marking);
        Fill(c, PolyPath({{80, y - 2}, {76, y - 5}, {86, y - 2}}), Rgb(150, 154, 146));
        Fill(c, StrokePath({{98, 80}, {98, y}}, 2), Rgb(90, 94, 96));
    }
    Fill(c, StrokePath({{60, 50}, {210, 49}}, 1.2f), WithAlpha(Rgb(200, 210, 214), 0.7f));
    Finish(c);
    return c;
}
