// The pictures as the game and the launcher will see them: sizes that keep the layouts working,
// and key colours that make exactly the surround see-through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "expected_files.h"
#include "generated_files.h"

namespace {

constexpr uint32_t black = 0x000000, white = 0xFFFFFF;

Pixels Load(const std::string& name)
{
    return ReadBmp(FileIn(GeneratedGameFolder(), name));
}

// Key-coloured pixels that the surround cannot reach would be holes in the figure.
int EnclosedKeyPixels(const Pixels& p, uint32_t key)
{
    // Flood-fills over 4-neighbours from every key-coloured border pixel. A pixel is marked seen
    // before it is pushed, so each one enters the stack at most once. Example: a 5 by 5 picture
    // with a black border, a red ring inside it and a black centre pixel returns 1, the centre.
    std::vector<char> seen(p.rgb.size(), 0);
    std::vector<size_t> stack;
    auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= p.w || y >= p.h) return;
        size_t i = static_cast<size_t>(y) * p.w + x;
        if (seen[i] || p.rgb[i] != key) return;
        seen[i] = 1;
        stack.push_back(i);
    };
    for (int x = 0; x < p.w; ++x) visit(x, 0), visit(x, p.h - 1);
    for (int y = 0; y < p.h; ++y) visit(0, y), visit(p.w - 1, y);
    while (!stack.empty()) {
        size_t i = stack.back();
        stack.pop_back();
        int x = static_cast<int>(i % p.w), y = static_cast<int>(i / p.w);
        visit(x + 1, y), visit(x - 1, y), visit(x, y + 1), visit(x, y - 1);
    }
    int enclosed = 0;
    for (size_t i = 0; i < p.rgb.size(); ++i) enclosed += p.rgb[i] == key && !seen[i];
    return enclosed;
}

bool BorderIs(const Pixels& p, uint32_t key)
{
    for (int x = 0; x < p.w; ++x)
        if (p.At(x, 0) != key || p.At(x, p.h - 1) != key) return false;
    for (int y = 0; y < p.h; ++y)
        if (p.At(0, y) != key || p.At(p.w - 1, y) != key) return false;
    return true;
}

double Share(const Pixels& p, uint32_t colour)
{
    size_t n = 0;
    for (uint32_t v : p.rgb) n += v == colour;
    // An empty picture counts as having none of the colour.
    return p.rgb.empty() ? 0 : static_cast<double>(n) / p.rgb.size();
}

// Mean difference of the colour channels, 0 to 255.
double Difference(const Pixels& a, const Pixels& b)
{
    // Pictures of different sizes give 0, so a check that demands more than 8 fails for them.
    // Example: every pixel 0x101010 against every pixel 0x202020 gives 16.
    if (a.w != b.w || a.h != b.h || a.rgb.empty()) return 0;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        for (int s = 0; s < 24; s += 8) sum += std::abs(static_cast<int>((a.rgb[i] >> s) & 0xFF) - static_cast<int>((b.rgb[i] >> s) & 0xFF));
    return sum / (a.rgb.size() * 3.0);
}

TEST(Pictures, EveryImageIsABitmapWhoseKeyColourOnlyShowsWhereItShould)
{
    for (const ExpectedImage& e : ExpectedImages()) {
        SCOPED_TRACE(e.name);
        const Pixels p = Load(e.name);
        ASSERT_GT(p.w, 0) << "missing or not a 24-bit bitmap";
        switch (e.drawn) {
        // These are loaded with black as the default key, so any pure black pixel would show
        // through.
        case Drawn::Opaque:
            EXPECT_EQ(Share(p, black), 0.0);
            break;
        // A black-keyed figure needs an all-black border, no black pixels that the border cannot
        // reach, and more than a quarter of the picture not black.
        case Drawn::BlackKey:
            EXPECT_TRUE(BorderIs(p, black));
            EXPECT_EQ(EnclosedKeyPixels(p, black), 0);
            EXPECT_GT(1.0 - Share(p, black), 0.25) << "the figure fills too little of the picture";
            break;
        // White-keyed pictures are checked for a white border and more than 12% figure, but not
        // for enclosed white.
        case Drawn::WhiteKey:
            EXPECT_TRUE(BorderIs(p, white));
            EXPECT_GT(1.0 - Share(p, white), 0.12);
            break;
        // Pictures the launcher shows only need to load as 24-bit bitmaps.
        case Drawn::ByLauncher:
            break;
        }
    }
}

TEST(Pictures, FixedSizesMatchTheirPlaces)
{
    const std::map<std::string, std::pair<int, int>> sizes = {
        {"files\\back.bmp", {1680, 1050}},
        {"files\\back schrift.bmp", {1680, 1050}},
        {"files\\nodot.bmp", {30, 30}},
        {"files\\Beenden.bmp", {28, 28}},
        {"files\\Updates.bmp", {115, 28}},
        {"files\\Starten.bmp", {115, 28}},
        {"files\\Optionen.bmp", {115, 28}},
        {"files\\Visit.bmp", {115, 28}},
        {"files\\Standard.bmp", {115, 28}},
        {"files\\SaveOpt.bmp", {115, 28}},
        {"files\\Back_2.bmp", {115, 28}},
        {"files\\ButtonTemplate.bmp", {596, 28}},
        {"files\\Logo.bmp", {600, 144}},
    };
    for (const auto& [name, size] : sizes) {
        const Pixels p = Load(name);
        EXPECT_EQ(std::make_pair(p.w, p.h), size) << name;
    }
}

TEST(Pictures, MenuButtonsFitTheColumnOnEveryScreen)
{
    for (const char* button : {"start", "host", "join"}) {
        const Pixels normal = Load(std::string("files\\") + button + " button.bmp");
        const Pixels shine = Load(std::string("files\\") + button + " button shine.bmp");
        const Pixels pushed = Load(std::string("files\\") + button + " button pushed.bmp");
        SCOPED_TRACE(button);
        ASSERT_GT(normal.w, 0);
        // the states take each other's place, so they share one size
        EXPECT_EQ(std::make_pair(shine.w, shine.h), std::make_pair(normal.w, normal.h));
        EXPECT_EQ(std::make_pair(pushed.w, pushed.h), std::make_pair(normal.w, normal.h));
        // The checks place the button column at x 240 and the lowest, join button at y 460. For
        // example, a 300 by 60 button ends at x 540 and y 520.
        EXPECT_LT(normal.h, 80);         // buttons are 80 pixels apart
        EXPECT_LE(240 + normal.w, 800);  // column x on the 800 x 600 screen
        EXPECT_LE(460 + normal.h, 600);  // join button y there
        // hover and press must be seen
        EXPECT_GT(Difference(normal, shine), 8.0);
        EXPECT_GT(Difference(normal, pushed), 8.0);
        EXPECT_GT(Difference(shine, pushed), 8.0);
    }
    const Pixels off = Load("files\\off button.bmp"), offShine = Load("files\\off button shine.bmp");
    EXPECT_EQ(std::make_pair(off.w, off.h), std::make_pair(offShine.w, offShine.h));
    // The off button sits at x 1580 on the 1680-pixel-wide background.
    EXPECT_LE(1580 + off.w, 1680);
    EXPECT_GT(Difference(off, offShine), 8.0);
}

TEST(Pictures, QuitPanelHoldsItsTwoButtons)
{
    const Pixels panel = Load("files\\schlie\xDF"
                              "en.bmp");
    const Pixels confirm = Load("files\\off mini.bmp");
    const Pixels back = Load("files\\return.bmp");
    // The product is above 0 only if all three widths are positive, since ReadBmp never gives a
    // negative width.
    ASSERT_GT(panel.w * confirm.w * back.w, 0);
    // The checks put the panel's corner at (650, 500), the confirm button at x 720, the back
    // button at x 880 and both buttons at y 580. Both buttons must lie inside the panel, and the
    // panel inside the 1680 by 1050 screen.
    EXPECT_LE(720 + confirm.w, 880) << "the two buttons overlap";
    EXPECT_LE(880 + back.w, 650 + panel.w);
    EXPECT_LE(580 + std::max(confirm.h, back.h), 500 + panel.h);
    EXPECT_LE(650 + panel.w, 1680);
    EXPECT_LE(500 + panel.h, 1050);
}

TEST(Pictures, CrosshairIsCentredAndHasNoDot)
{
    const Pixels p = Load("files\\nodot.bmp");
    ASSERT_EQ(p.w, 30);
    // With no non-white pixel the extents stay at 30 and -1, whose sum of 29 fails the centring
    // check.
    int minX = p.w, maxX = -1, minY = p.h, maxY = -1;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) != white) minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    // the game draws it at the mouse position minus 15: pixel (15, 15) is the aiming point
    EXPECT_EQ(minX + maxX, 30);
    // Each sum equals 30 only when the drawing is symmetric about 15, for example columns 5 to 25.
    EXPECT_EQ(minY + maxY, 30);
    // The aiming point itself stays white, the see-through key, so no dot is drawn there.
    EXPECT_EQ(p.At(15, 15), white);
}

TEST(Pictures, EnemiesFitTheirBand)
{
    for (const char* name : {"files\\soldier.bmp", "files\\gunner.bmp", "files\\jeep.bmp", "files\\Scud.bmp",
                             "files\\Tank.bmp", "files\\Heli.bmp", "files\\Jet.bmp"}) {
        const Pixels p = Load(name);
        ASSERT_GT(p.w, 0) << name;
        EXPECT_LE(p.h, 150) << name;  // spawned no lower than 150 pixels above the bottom
        EXPECT_LE(p.w, 260) << name;  // and comes into sight soon after its spawn left of the screen
    }
}

}  // namespace
