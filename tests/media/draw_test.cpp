#include "screen_fixture.h"

#include "media/text_images.h"

#include <climits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr uint32_t kBack = 0x000080;

class Drawing : public ScreenTest {
protected:
    void Begin()
    {
        const int32_t out = screenDrawingOutput();
        ASSERT_NE(out, 0);
        ASSERT_NE(drawStart(out), 0);
    }
    std::set<std::pair<int, int>> Touched(int x0, int y0, int x1, int y1)
    {
        std::set<std::pair<int, int>> s;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Pixel(x, y) != kBack) s.insert({x, y});
        return s;
    }
};

TEST_F(Drawing, CirclePixels)
{
    Clear(kBack);
    Begin();
    drawFrontColor(colorRgb(255, 0, 0));
    drawCircle(100, 100, 3);
    drawCircle(300, 300, 1);
    drawStop();
    // Radius 3: the 5 x 5 square around the centre without its corners.
    std::set<std::pair<int, int>> disc;
    for (int y = 98; y <= 102; ++y)
        for (int x = 98; x <= 102; ++x)
            if (!((x == 98 || x == 102) && (y == 98 || y == 102))) disc.insert({x, y});
    EXPECT_EQ(Touched(90, 90, 110, 110), disc);
    EXPECT_EQ(Pixel(100, 100), 0xFF0000u);
    EXPECT_EQ(Touched(290, 290, 310, 310), (std::set<std::pair<int, int>>{{300, 300}}));
}

TEST_F(Drawing, CircleAtTheEdgeAndDegenerate)
{
    Clear(kBack);
    Begin();
    drawCircle(0, 0, 2);
    drawCircle(799, 599, 2);
    drawCircle(400, 300, 0);
    drawCircle(400, 300, -5);
    drawCircle(400, 300, 2000000000);  // covers everything, clipped, in bounded time
    drawStop();
    EXPECT_EQ(Pixel(0, 0), 0u);
    EXPECT_EQ(Pixel(799, 599), 0u);
}

struct FarCircle {
    const char* name;
    int32_t x, y, radius;
};

void PrintTo(const FarCircle& c, std::ostream* os)
{
    *os << c.name << " (" << c.x << ", " << c.y << ", " << c.radius << ")";
}

class FarCircles : public Drawing, public ::testing::WithParamInterface<FarCircle> {};

// Every pixel of the screen against the disc's definition, 4 (dx^2 + dy^2) < (2 radius - 1)^2,
// worked out exactly: for radii and centres anywhere in 32 bits, where the squares pass 64 bits.
TEST_P(FarCircles, ColourExactlyThePixelsInsideTheDisc)
{
    const FarCircle c = GetParam();
    Clear(kBack);
    Begin();
    drawFrontColor(colorRgb(255, 0, 0));
    drawCircle(c.x, c.y, c.radius);
    drawStop();
    using Wide = __int128;
    const Wide limit = Wide{2 * int64_t{c.radius} - 1} * (2 * int64_t{c.radius} - 1);
    int wrong = 0, inside = 0;
    std::pair<int, int> first{-1, -1};
    for (int py = 0; py < 600; ++py)
        for (int px = 0; px < 800; ++px) {
            const Wide dx = int64_t{px} - c.x, dy = int64_t{py} - c.y;
            const bool in = 4 * (dx * dx + dy * dy) < limit;
            inside += in;
            if (in != (Pixel(px, py) == 0xFF0000u) && wrong++ == 0) first = {px, py};
        }
    EXPECT_EQ(wrong, 0) << "first at (" << first.first << ", " << first.second << "), " << inside << " inside";
}

constexpr int32_t kMax = INT32_MAX;

INSTANTIATE_TEST_SUITE_P(
    , FarCircles,
    ::testing::Values(FarCircle{"farRightCoversAll", 20000000, 0, 30000000},
                      FarCircle{"largestRadiusCoversAll", 400, 300, kMax},
                      FarCircle{"largestRadiusFromTheLeftEndReachesNothing", INT32_MIN, 300, kMax},
                      FarCircle{"largestRadiusFromTheRightEndLeavesColumnZero", kMax, 300, kMax},
                      FarCircle{"edgeCrossesTheScreenDiagonally", -1518500000, -1518500000, kMax},
                      FarCircle{"edgeAcrossTheMiddleRow", 400, -1000000000, 1000000300},
                      FarCircle{"edgeCurvedAcrossTheScreen", -2000, 300, 2300},
                      FarCircle{"capOfTheBottomRow", 400, 599 + 40000 - 1, 40000},
                      FarCircle{"largestRadiusReachesTheTopRowOnly", 400, -(kMax - 1), kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, TextOnABoxOfTheBackColour)
{
    Clear(0xFF0000);
    Begin();
    drawFrontColor(colorRgb(0, 0, 0));
    drawBackColor(colorRgb(255, 255, 255));
    const int32_t right = drawText(10, 30, "LEVEL: 12");
    drawStop();
    ASSERT_GT(right, 10 + 30);
    // The box spans the text's width and a line's height: only white, black and greys.
    int dark = 0;
    for (int y = 30; y < 40; ++y) {
        for (int x = 10; x < right; ++x) {
            const uint32_t p = Pixel(x, y);
            const uint32_t r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            ASSERT_TRUE(r == g && g == b) << x << "," << y;
            dark += r < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);
    EXPECT_EQ(Pixel(10, 30), 0xFFFFFFu);
    EXPECT_EQ(Pixel(right, 32), 0xFF0000u);
    EXPECT_EQ(Pixel(9, 32), 0xFF0000u);
}

TEST_F(Drawing, TextReturnsTheRightEdgeAndContinues)
{
    Clear(kBack);
    Begin();
    const int32_t a = drawText(100, 10, "AMMO: ");
    const int32_t b = drawText(a, 10, "7");
    EXPECT_GT(b, a);
    EXPECT_EQ(drawText(100, 50, ""), 100);
    // Windows-1252 umlauts draw as their letters, as wide as the text drawn in UTF-8 would be.
    EXPECT_GT(drawText(100, 70, "Sch\xF6n"), 100);
    EXPECT_GT(drawText(790, 590, "clipped at the edges"), 790);
    drawStop();
}

// A text drawn again is the same picture wherever it goes, cut off at the screen's edge like
// the first, and each colour pair keeps its own colours; also after thousands of other texts.
TEST_F(Drawing, TextDrawnAgainLooksTheSame)
{
    const auto block = [this](int x0, int y0, int w, int h) {
        std::vector<uint32_t> pixels;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    Clear(kBack);
    Begin();
    drawFrontColor(colorRgb(255, 0, 0));
    const int32_t width = drawText(100, 100, "HP 3200") - 100;
    ASSERT_GT(width, 20);
    const std::vector<uint32_t> first = block(100, 100, width, 15);

    drawText(300, 100, "HP 3200");
    EXPECT_EQ(block(300, 100, width, 15), first);
    drawText(-7, -3, "HP 3200");  // the part inside is the first's lower right part
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < width - 7; ++x)
            ASSERT_EQ(Pixel(x, y), first[static_cast<std::size_t>(y + 3) * width + x + 7]) << x << "," << y;

    drawFrontColor(colorRgb(0, 255, 0));
    drawBackColor(colorRgb(0, 0, 0));
    drawText(100, 200, "HP 3200");
    for (uint32_t p : block(100, 200, width, 15)) ASSERT_EQ(p & 0xFF00FFu, 0u);  // green on black only

    for (int i = 0; i < 4000; ++i) drawText(0, 300, std::to_string(1000000 + i));
    drawFrontColor(colorRgb(255, 0, 0));
    drawBackColor(colorRgb(255, 255, 255));
    drawText(500, 100, "HP 3200");
    EXPECT_EQ(block(500, 100, width, 15), first);
    drawStop();
}

// The kept text images stay within their bound over a long game whose score text changes every
// frame, and the texts shown every frame are rendered once: only the ones no longer shown go.
// A text larger than the whole bound is kept alone, until the next one.
TEST_F(Drawing, KeptTextsStayWithinTheirBound)
{
    const TextImagesKept before = TextImagesHeld();
    const std::vector<std::string> everyFrame = {"LEVEL: 7", "AMMO: 5", "PRESS 'U' TO UPDATE YOUR WEAPON", "3200",
                                                 "2765"};
    Begin();
    for (int frame = 0; frame < 6000; ++frame) {
        for (const std::string& text : everyFrame) drawText(10, 10, text);
        drawText(10, 30, "SCORE: " + std::to_string(100000 + frame * 175));
        const TextImagesKept kept = TextImagesHeld();
        ASSERT_LE(kept.pixels, kept.pixelLimit) << frame;
    }
    const TextImagesKept after = TextImagesHeld();
    EXPECT_EQ(after.renders - before.renders, everyFrame.size() + 6000);
    EXPECT_LT(after.images, 1000u);

    const std::string huge(4000, 'W');
    drawText(0, 0, huge);
    EXPECT_EQ(TextImagesHeld().images, 1u);
    drawText(0, 0, "AMMO: 5");
    EXPECT_LE(TextImagesHeld().pixels, TextImagesHeld().pixelLimit);
    drawStop();
}

TEST_F(Drawing, PassesHoldTheBackBufferOnce)
{
    EXPECT_EQ(drawText(10, 10, "no pass"), 0);
    const int32_t out = screenDrawingOutput();
    EXPECT_NE(out, 0);
    EXPECT_EQ(screenDrawingOutput(), 0);
    EXPECT_EQ(drawStart(out + 1), 0);
    EXPECT_NE(drawStart(out), 0);
    screenFlip();  // gives the buffer back when a pass is still open
    EXPECT_NE(screenDrawingOutput(), 0);
    drawStop();
}

TEST_F(Drawing, StartResetsColours)
{
    Clear(kBack);
    Begin();
    drawFrontColor(colorRgb(0, 255, 0));
    drawStop();
    Begin();
    drawCircle(50, 50, 1);
    drawStop();
    EXPECT_EQ(Pixel(50, 50), 0u);
}

TEST(Colors, RgbAndPixels)
{
    EXPECT_EQ(colorRgb(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(pixelOfColor(colorRgb(0x12, 0x34, 0x56)), 0x123456u);
    EXPECT_EQ(colorOfPixel(0x123456), colorRgb(0x12, 0x34, 0x56));
}
}
