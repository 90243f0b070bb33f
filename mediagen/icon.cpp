/*
 * Draws the game's icon at any pixel size and writes it three ways: PNG files into an icon theme
 * tree, a C++ source array of ARGB words, and a Windows .ico with one image per size in
 * windowsIconSizes. GameIcon paints in layers on one premultiplied canvas: shadow, badge, hills
 * masked to the badge, blurred glow and letter, crosshair, then the rim on top. Each writer calls
 * GameIcon afresh for every size it needs. The source array and the .ico un-premultiply the
 * colours.
 */
#include "mediagen/icon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/desktop_identity.h"
#include "mediagen/art_kit.h"
#include "mediagen/noise.h"
#include "mediagen/png_writer.h"
#include "mediagen/same_math.h"

// The desktop icon: the launcher logo's dusk over the front in a rounded badge, the game's
// steel lettering and the red crosshair. Drawn on a 256-unit grid scaled to the size asked
// for, so every size is drawn sharp rather than shrunk.
Canvas GameIcon(int size)
{
    // At size 64, s = 0.25, so the badge is inset 2.5 pixels and 59 wide, with corners of radius
    // 11.
    const float s = size / 256.0f;
    Canvas c = MakeCanvas(size, size);
    const float inset = 10 * s, side = size - 2 * inset, radius = 44 * s;

    // the badge: dusk sky, the glow of the front low on the right, a dark ridge
    Path badge = RoundRectPath(inset, inset, side, side, radius);
    // The shadow sits 4s lower and goes down before the badge, so only its bottom strip shows.
    Fill(c, RoundRectPath(inset, inset + 4 * s, side, side, radius), WithAlpha(palette::ink, 0.5f));
    // t runs from 0 at the badge top to 1 at its bottom. pow(t, 1.5) holds the orange back until
    // low down, and the glow is a Gaussian in x centred at 180 units, scaled by t so it fades
    // upward.
    FillPath(c, badge, [=](float x, float y) {
        float t = std::clamp((y - inset) / side, 0.0f, 1.0f);
        Rgba sky = Mix(Rgb(10, 34, 16), Rgb(170, 92, 40), std::pow(t, 1.5f));
        float glow = std::exp(-std::pow((x - 180 * s) / (90 * s), 2.0f)) * t;
        return Shade(Mix(sky, Rgb(250, 170, 70), glow * 0.6f), 0.92f + 0.16f * Fbm(x / (9 * s), y / (5 * s), 2, 17));
    });
    Canvas ground = MakeCanvas(size, size);
    // The contour runs from y 240 at the badge's left edge, over 33 points near y 196 (plus or
    // minus 10 from the sine, plus noise), and back to y 240 on the right.
    Contour hills{{inset, 240 * s}};
    for (int i = 0; i <= 32; ++i) {
        float x = inset + side * i / 32;
        hills.push_back({x, (196 + 10 * Sin(i * 0.7f) + 6 * (Fbm(i * 0.4f, 1.7f, 2, 3) - 0.5f)) * s});
    }
    hills.push_back({inset + side, 240 * s});
    Fill(ground, Path{}.Add(hills), Rgb(14, 30, 14));
    // clipped to the badge: keep the hills only where the badge is
    for (size_t i = 0; i < ground.px.size(); ++i) {
        float a = c.px[i].a;
        Rgba& g = ground.px[i];
        g = {g.r * a, g.g * a, g.b * a, g.a * a};
    }
    Composite(c, ground, 0, 0);

    // the name's first letter in the title's steel, over an amber glow
    FontStyle letter{150 * s, 1.6f, 0};
    const float lx = 112 * s, ly = 112 * s;
    Canvas glow = MakeCanvas(size, size);
    Fill(glow, CenteredText("K", lx, ly, letter, 8 * s), WithAlpha(palette::amber, 0.85f));
    // 7s falls below 1 for sizes under 37, so the max keeps it at least 1.
    BoxBlur(glow, std::max(1, static_cast<int>(7 * s)), 2);
    Composite(c, glow, 0, 0, 0.75f);
    Label(
        c, "K", lx, ly, letter,
        [=](float, float y) {
            // t spans the letter's 150 units from ly - 75 units. The top 48 percent fades from
            // near white to grey, then restarts dark and lightens, giving a hard bevel break at t
            // = 0.48.
            float t = std::clamp((y - (ly - 75 * s)) / (150 * s), 0.0f, 1.0f);
            return t < 0.48f ? Mix(Rgb(250, 244, 226), Rgb(160, 156, 146), t / 0.48f)
                             : Mix(Rgb(92, 90, 84), Rgb(200, 192, 176), (t - 0.48f) / 0.52f);
        },
        Rgb(20, 16, 14), 6 * s, 4 * s);

    // the crosshair on the lower right, as the round draws it
    const float cx = 184 * s, cy = 176 * s, r = 40 * s;
    const Rgba dark = Rgb(30, 20, 18), red = Rgb(255, 70, 40);
    Path ring = RingPath(cx, cy, r, 7 * s);
    Path ticks;
    for (int k = 0; k < 4; ++k) {
        // k = 0 to 3 gives right, left, down and up. Each tick runs from 0.45r to 1.22r out.
        float dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
        ticks.Add(StrokePath({{cx + dx * r * 0.45f, cy + dy * r * 0.45f}, {cx + dx * r * 1.22f, cy + dy * r * 1.22f}}, 7 * s));
    }
    // The dark ring and ticks are 15 wide under red ones 7 wide, leaving a 4s outline on each
    // side.
    Fill(c, RingPath(cx, cy, r, 15 * s), dark);
    Path tickRims;
    for (int k = 0; k < 4; ++k) {
        float dx = (k == 0) - (k == 1), dy = (k == 2) - (k == 3);
        tickRims.Add(StrokePath({{cx + dx * r * 0.45f, cy + dy * r * 0.45f}, {cx + dx * r * 1.22f, cy + dy * r * 1.22f}}, 15 * s));
    }
    Fill(c, tickRims, dark);
    Fill(c, ring, red);
    Fill(c, ticks, red);
    Fill(c, EllipsePath(cx, cy, 5 * s, 5 * s), red);

    // the badge's rim: dark, with the launcher's green light along the top
    Path rim = RoundRectPath(inset, inset, side, side, radius);
    rim.AddHole(RoundRectContour(inset + 4 * s, inset + 4 * s, side - 8 * s, side - 8 * s, radius - 4 * s));
    Fill(c, rim, Rgb(20, 26, 16));
    Path light = RoundRectPath(inset + 4 * s, inset + 4 * s, side - 8 * s, side - 8 * s, radius - 4 * s);
    // A band 2s wide inside the rim, its alpha fading from 0.8 at the top to 0.1 at the bottom.
    light.AddHole(RoundRectContour(inset + 6 * s, inset + 6 * s, side - 12 * s, side - 12 * s, radius - 6 * s));
    FillPath(c, light, LinearGradient(0, inset, WithAlpha(Rgb(110, 200, 90), 0.8f), 0, inset + side, WithAlpha(Rgb(110, 200, 90), 0.1f)));
    return c;
}

bool WriteIconTheme(const std::string& themeDir, std::string& error)
{
    // Writes themeDir/NxN/apps/<iconName>.png for each size. The first failed directory or write
    // stops the loop and names that file; files already written stay.
    for (int size : iconSizes) {
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(themeDir) / sizeName / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path file = dir / (std::string(iconName) + ".png");
        const std::vector<uint8_t> bytes = EncodePngWithAlpha(GameIcon(size));
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (ec || !out) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

bool WriteWindowIconSource(const std::string& file, std::string& error)
{
    const Canvas icon = GameIcon(windowIconSide);
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::ofstream out(file, std::ios::trunc);
    out << "// Drawn by mediagen --icon-source when building; see common/desktop_identity.h.\n"
           "#include \"common/desktop_identity.h\"\n\n"
           "const uint32_t windowIconPixels[windowIconSide * windowIconSide] = {\n";
    char word[16];
    for (size_t i = 0; i < icon.px.size(); ++i) {
        const Rgba& p = icon.px[i];
        // The 1e-6 floor avoids dividing by zero, and byte clamps each result to 0..255.
        const float a = std::max(p.a, 1e-6f);  // the canvas is premultiplied, the icon is not
        const uint32_t argb = byte(p.a) << 24 | byte(p.r / a) << 16 | byte(p.g / a) << 8 | byte(p.b / a);
        std::snprintf(word, sizeof word, "0x%08X,", static_cast<unsigned>(argb));
        out << word << ((i + 1) % 8 == 0 ? "\n" : " ");
    }
    out << "};\n";
    out.close();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

namespace {
void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// One icon image as Windows stores it: a BITMAPINFOHEADER of twice the height (colour and mask),
// straight BGRA rows from the bottom, then the AND mask (set where fully see-through).
std::vector<uint8_t> IconImage(const Canvas& c)
{
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(c.w));
    // The height is doubled because the colour rows and the AND mask are counted together. Planes
    // 1 and 32 bits per pixel follow, and the six zero words finish the 40-byte header.
    Put32(out, static_cast<uint32_t>(c.h * 2));
    Put16(out, 1);
    Put16(out, 32);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = c.h - 1; y >= 0; --y) {
        for (int x = 0; x < c.w; ++x) {
            const Rgba& p = c.At(x, y);
            const float a = std::max(p.a, 1e-6f);  // the canvas is premultiplied, icons are not
            out.insert(out.end(), {byte(p.b / a), byte(p.g / a), byte(p.r / a), byte(p.a)});
        }
    }
    // Mask rows are padded to 32 bits: a 48-pixel row takes (48 + 31) / 32 * 4 = 8 bytes, with the
    // leftmost pixel in the high bit.
    const int maskRow = (c.w + 31) / 32 * 4;
    for (int y = c.h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(static_cast<size_t>(maskRow), 0);
        for (int x = 0; x < c.w; ++x)
            if (byte(c.At(x, y).a) == 0) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}
}

std::vector<uint8_t> EncodeWindowsIcon()
{
    std::vector<std::vector<uint8_t>> images;
    for (int size : windowsIconSizes) images.push_back(IconImage(GameIcon(size)));
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, so with three
    // sizes the first image sits at byte 54. Offsets then grow in the same order the images are
    // appended.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int size = windowsIconSizes[i];
        out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));  // 0 means 256
        out.push_back(static_cast<uint8_t>(size >= 256 ? 0 : size));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::vector<uint8_t>& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

bool WriteWindowsIcon(const std::string& file, std::string& error)
{
    const std::vector<uint8_t> bytes = EncodeWindowsIcon();
    // A failed open or write shows in the stream state checked after close.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}
