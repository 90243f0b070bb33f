#include "media_files.h"
#include "screen_fixture.h"

#include <random>

namespace {
constexpr uint32_t kBack = 0x102030;

// A sprite whose pixels tell their column: column c has blue c + 1 (so no pixel is black).
std::vector<uint32_t> ColumnPixels(int w, int h)
{
    std::vector<uint32_t> v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) v.push_back(static_cast<uint32_t>(x + 1));
    return v;
}

class Sprites : public ScreenTest {
protected:
    int32_t Load(int32_t number, int w, int h, const std::vector<uint32_t>& pixels)
    {
        std::string name = "s";  // appended step by step: GCC 12 warns falsely on a + chain here
        name += std::to_string(files++);
        name += ".bmp";
        return spriteLoad(number, folder.Write(name, BuildBitmap(w, h, 24, pixels)), 0);
    }
    TempFolder folder;
    int files = 0;
};

TEST_F(Sprites, ClippedAtTheLeftEdgeFromTheEleventhColumn)
{
    ASSERT_EQ(Load(1, 20, 4, ColumnPixels(20, 4)), 1);
    Clear(kBack);
    spriteDraw(1, -10, 5);
    EXPECT_EQ(Pixel(0, 5), 11u);  // the 11th column at screen x = 0
    EXPECT_EQ(Pixel(9, 8), 20u);  // the last column
    EXPECT_EQ(Pixel(10, 5), kBack);
    EXPECT_EQ(Pixel(0, 4), kBack);
    EXPECT_EQ(Pixel(0, 9), kBack);
}

TEST_F(Sprites, AtTheRightEdgeOneColumnOrNone)
{
    ASSERT_EQ(Load(1, 20, 4, ColumnPixels(20, 4)), 1);
    Clear(kBack);
    spriteDraw(1, 800, 0);
    spriteDraw(1, 0, 600);
    spriteDraw(1, -20, 0);
    spriteDraw(1, 0, -4);
    for (int x : {0, 19, 799})
        for (int y : {0, 3, 599}) EXPECT_EQ(Pixel(x, y), kBack) << x << "," << y;
    spriteDraw(1, 799, 596);
    EXPECT_EQ(Pixel(799, 596), 1u);
    EXPECT_EQ(Pixel(799, 599), 1u);
    EXPECT_EQ(Pixel(798, 596), kBack);
}

TEST_F(Sprites, TouchingRectanglesDoNotOverlap)
{
    ASSERT_EQ(Load(1, 10, 10, std::vector<uint32_t>(100, 5)), 1);
    ASSERT_EQ(Load(2, 10, 10, std::vector<uint32_t>(100, 5)), 1);
    EXPECT_EQ(spritesOverlap(1, 0, 0, 2, 10, 0), 0);
    EXPECT_EQ(spritesOverlap(1, 0, 0, 2, 0, 10), 0);
    EXPECT_EQ(spritesOverlap(1, 0, 0, 2, -10, 0), 0);
    EXPECT_EQ(spritesOverlap(1, 0, 0, 2, 9, 9), 1);
    EXPECT_EQ(spritesOverlap(1, 0, 0, 2, -9, -9), 1);
    EXPECT_EQ(spritesOverlap(1, 0, 0, 7, 0, 0), 0);  // no sprite 7
}

TEST_F(Sprites, DefaultAndPerSpriteKeys)
{
    // Each 3 x 1 sprite: black, white, grey.
    const std::vector<uint32_t> px = {0x000000, 0xFFFFFF, 0x808080};
    ASSERT_EQ(Load(1, 3, 1, px), 1);
    ASSERT_EQ(Load(2, 3, 1, px), 1);
    spriteSetTransparentColor(-1, colorRgb(128, 128, 128));  // later loads only
    ASSERT_EQ(Load(3, 3, 1, px), 1);
    spriteSetTransparentColor(2, colorRgb(255, 255, 255));
    Clear(kBack);
    spriteDrawTransparent(1, 0, 0);
    spriteDrawTransparent(2, 0, 1);
    spriteDrawTransparent(3, 0, 2);
    EXPECT_EQ(Pixel(0, 0), kBack);  // black is the default key
    EXPECT_EQ(Pixel(1, 0), 0xFFFFFFu);
    EXPECT_EQ(Pixel(0, 1), 0x000000u);  // only exact white is left out
    EXPECT_EQ(Pixel(1, 1), kBack);
    EXPECT_EQ(Pixel(2, 1), 0x808080u);
    EXPECT_EQ(Pixel(0, 2), 0x000000u);
    EXPECT_EQ(Pixel(2, 2), kBack);
    spriteDraw(1, 0, 3);  // the opaque form copies black too
    EXPECT_EQ(Pixel(0, 3), 0x000000u);
}

TEST_F(Sprites, KeyedRunsAndFullWidthRowsClippedAtEveryEdge)
{
    // 20 x 3, keyed (black) pixels scattered so that runs start and end at and between the cuts.
    std::vector<uint32_t> px = ColumnPixels(20, 3);
    for (int i : {0, 3, 4, 9, 15, 16, 17, 19, 20 + 5, 20 + 6, 40 + 1, 40 + 18}) px[i] = 0;
    ASSERT_EQ(Load(1, 20, 3, px), 1);
    ASSERT_EQ(Load(2, 800, 3, std::vector<uint32_t>(800 * 3, 7)), 1);
    for (const auto& [x, y] : {std::pair{-4, -1}, std::pair{-17, 0}, std::pair{785, 598}, std::pair{5, 5}}) {
        Clear(kBack);
        spriteDrawTransparent(1, x, y);
        for (int sy = 0; sy < 3; ++sy)
            for (int sx = 0; sx < 20; ++sx) {
                const int px0 = x + sx, py0 = y + sy;
                if (px0 < 0 || px0 >= 800 || py0 < 0 || py0 >= 600) continue;
                const uint32_t want = px[sy * 20 + sx] != 0 ? px[sy * 20 + sx] : kBack;
                ASSERT_EQ(Pixel(px0, py0), want) << "at " << x << "," << y << " pixel " << sx << "," << sy;
            }
    }
    // Nothing beside the last one, at (5, 5).
    EXPECT_EQ(Pixel(4, 5), kBack);
    EXPECT_EQ(Pixel(25, 5), kBack);
    EXPECT_EQ(Pixel(5, 8), kBack);
    // A full-width opaque sprite cut at the top and at the bottom.
    Clear(kBack);
    spriteDraw(2, 0, -2);
    spriteDraw(2, 0, 598);
    EXPECT_EQ(Pixel(0, 0), 7u);
    EXPECT_EQ(Pixel(799, 0), 7u);
    EXPECT_EQ(Pixel(0, 1), kBack);
    EXPECT_EQ(Pixel(0, 597), kBack);
    EXPECT_EQ(Pixel(799, 598), 7u);
    EXPECT_EQ(Pixel(0, 599), 7u);
}

TEST_F(Sprites, NumbersHandlesAndNothing)
{
    const int32_t handle = Load(-1, 2, 3, std::vector<uint32_t>(6, 9));
    const int32_t other = Load(-1, 4, 5, std::vector<uint32_t>(20, 9));
    ASSERT_NE(handle, 0);
    EXPECT_NE(handle, other);
    EXPECT_EQ(spriteHeight(handle), 3);
    EXPECT_EQ(spriteWidth(other), 4);
    EXPECT_EQ(spriteExists(handle), 1);
    EXPECT_EQ(spriteExists(0), 0);
    EXPECT_EQ(spriteHeight(0), 0);
    EXPECT_EQ(spriteDraw(0, 0, 0), 0);

    ASSERT_EQ(Load(4, 2, 3, std::vector<uint32_t>(6, 9)), 1);
    EXPECT_EQ(spriteLoad(4, (folder.path() / "missing.bmp").string(), 0), 0);
    EXPECT_EQ(spriteExists(4), 0);  // re-using a number frees the old sprite first
    EXPECT_EQ(spriteLoad(70000, "x.bmp", 0), 0);
    EXPECT_EQ(spriteLoad(-2, "x.bmp", 0), 0);
}

TEST_F(Sprites, SystemNamesWithBackslashesAndWindows1252)
{
    std::filesystem::create_directories(folder.path() / "files");
    folder.Write("files/schlie\xC3\x9F"
                 "en.bmp",
                 BuildBitmap(2, 2, 24, std::vector<uint32_t>(4, 7)));
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    EXPECT_NE(spriteLoad(-1, "files\\schlie\xDF"
                             "en.bmp",
                         0),
              0);
    std::filesystem::current_path(old);
}

TEST_F(Sprites, BrokenFilesLoadNothing)
{
    auto cut = BuildBitmap(8, 8, 24, std::vector<uint32_t>(64, 1));
    cut.resize(cut.size() / 2);
    auto hostile = BuildBitmap(8, 8, 24, std::vector<uint32_t>(64, 1));
    PutU32(hostile, 10, 0x7FFFFFFF);
    EXPECT_EQ(spriteLoad(1, folder.Write("cut.bmp", cut), 0), 0);
    EXPECT_EQ(spriteLoad(-1, folder.Write("hostile.bmp", hostile), 0), 0);
    EXPECT_EQ(spriteLoad(-1, folder.Write("text.bmp", {'h', 'i'}), 0), 0);
    EXPECT_EQ(spriteLoad(-1, folder.path().string(), 0), 0);  // a folder
}

TEST_F(Sprites, NotDrawnWhileTheFocusIsAway)
{
    ASSERT_EQ(Load(1, 2, 2, std::vector<uint32_t>(4, 0x777777)), 1);
    Clear(kBack);
    inputInjectFocus(0);
    screenFlip();
    EXPECT_EQ(screenActive(), 0);
    EXPECT_EQ(spriteDraw(1, 0, 0), 0);
    EXPECT_EQ(Pixel(0, 0), kBack);
    inputInjectFocus(1);
    screenFlip();
    EXPECT_EQ(screenActive(), 1);
    EXPECT_EQ(spriteDraw(1, 0, 0), 1);
    EXPECT_EQ(Pixel(0, 0), 0x777777u);
}

TEST_F(Sprites, ViewForStretchedDrawing)
{
    ASSERT_EQ(Load(1, 3, 2, {1, 2, 3, 4, 5, 6}), 1);
    spriteSetTransparentColor(1, colorRgb(0, 0, 3));
    const SpriteView v = spriteView(1);
    ASSERT_NE(v.pixels, nullptr);
    EXPECT_EQ(v.width, 3);
    EXPECT_EQ(v.height, 2);
    EXPECT_EQ(v.pixels[v.pitch + 2], 6u);
    EXPECT_EQ(v.colorKey, 3u);
    EXPECT_EQ(spriteView(2).pixels, nullptr);
    EXPECT_EQ(screenSurface().width, 800);
    EXPECT_EQ(screenSurface().height, 600);
}
// A full-screen background drawn again copies back only what was drawn over it since; after
// any mix of sprites, keyed sprites, texts, circles, flips, other full-screen images, pixels
// written through the screen's view and a reload of the background itself, it must cover every
// pixel with its own.
TEST_F(Sprites, BackgroundDrawnAgainCoversEverythingDrawnSince)
{
    std::mt19937 random(7);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto image = [&](int w, int h, bool withKey) {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (uint32_t& p : pixels) p = withKey && between(0, 2) == 0 ? 0u : static_cast<uint32_t>(between(1, 0xFFFFFF));
        return pixels;
    };
    std::vector<uint32_t> background = image(800, 600, false);
    ASSERT_EQ(Load(1, 800, 600, background), 1);
    ASSERT_EQ(Load(2, 800, 600, image(800, 600, false)), 1);
    ASSERT_EQ(Load(3, 30, 20, image(30, 20, false)), 1);
    ASSERT_EQ(Load(4, 40, 50, image(40, 50, true)), 1);
    // Read through a view taken once: taking it again would make the layer forget its record.
    const PixelView v = screenSurface();
    const auto showsBackground = [&] {
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (v.pixels[static_cast<std::size_t>(y) * v.pitch + x] != background[static_cast<std::size_t>(y) * 800 + x])
                    return testing::AssertionFailure() << "pixel " << x << "," << y;
        return testing::AssertionSuccess();
    };

    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        switch (between(0, 11)) {
        case 0:
        case 1: spriteDraw(3, between(-40, 810), between(-30, 610)); break;
        case 2:
        case 3: spriteDrawTransparent(4, between(-50, 810), between(-60, 610)); break;
        case 4:
            drawStart(screenDrawingOutput());
            drawFrontColor(colorRgb(between(0, 255), 0, 0));
            drawText(between(-20, 790), between(-10, 595), std::to_string(step));
            drawCircle(between(-5, 805), between(-5, 605), between(1, 20));
            drawStop();
            break;
        case 5: screenFlip(); break;
        case 6: spriteDraw(2, 0, 0); break;
        case 7: spriteDraw(1, between(-2, 2), between(-2, 2)); break;  // shifted: not the whole screen
        case 8: {
            const PixelView now = screenSurface();
            std::fill_n(now.pixels + static_cast<std::size_t>(between(0, 599)) * now.pitch, 800, 0xABCDEFu);
            break;
        }
        case 9:
            if (between(0, 9) == 0) {
                background = image(800, 600, false);
                ASSERT_EQ(Load(1, 800, 600, background), 1);
            }
            break;
        default:
            spriteDraw(1, 0, 0);
            ASSERT_TRUE(showsBackground());
        }
    }
    spriteDraw(1, 0, 0);
    EXPECT_TRUE(showsBackground());

    // What the draw relies on is the record: a pixel changed behind the layer's back, through a
    // view taken before the last draw, stays.
    v.pixels[0] = 0x123456u;
    spriteDraw(1, 0, 0);
    EXPECT_EQ(v.pixels[0], 0x123456u);
    EXPECT_EQ(screenSurface().pixels, v.pixels);
}
}
