/*
 * Tests DisplayStretchedSprite, which scales a sprite to a rectangle, clips it to the screen and,
 * when asked, skips pixels of the sprite's key colour. It returns 1 for any positive size, even
 * wholly off screen, and 0 for an empty rectangle or a missing sprite or screen. The fixture loads
 * a 2 x 2 bitmap onto an 800 x 600 screen. A case table checks single pixels, and random
 * rectangles are compared against a reference that divides once per pixel. A whole-screen
 * background drawn again must match a fresh drawing, and a last test covers a missing sprite or
 * screen.
 */
#include "game/stretched_sprite.h"
#include "game_fixture.h"

#include <random>

namespace {
// A 2 x 2 sprite with four colours, the top-right one black (the default transparent colour).
constexpr uint32_t kTopLeft = 0x102030, kTopRight = 0x000000, kBottomLeft = 0x708090, kBottomRight = 0xA0B0C0;

// The base SetUp runs first, so the media system and the fixture files exist before the screen
// opens and quad.bmp loads.
class StretchedSprite : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        folder.Write("quad.bmp", BuildBitmap(2, 2, 24, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}));
        ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
        sprite = spriteLoad(-1, "quad.bmp", 0);
        ASSERT_NE(sprite, 0);
    }
    int32_t sprite = 0;
};

struct Probe {
    int32_t x, y;
    uint32_t rgb;
};
// result is the expected return value; probes list screen pixels and the colour each must show
// afterwards.
struct StretchCase {
    const char* name;
    int32_t x, y, width, height, transparent;
    int32_t result;
    std::vector<Probe> probes;
};

TEST_F(StretchedSprite, ScalesClipsAndKeys)
{
    // Source column = (tx - x) * 2 / width. With width 5 that gives columns 0 0 0 1 1. At x = -4
    // and width 8, screen column 0 maps to (0 + 4) * 2 / 8 = 1, so only the right half shows
    // rather than a squeezed whole.
    constexpr uint32_t kUntouched = 0x0F0F0F;
    // clang-format off
    const StretchCase cases[] = {
        {"whole screen, right edge on the screen's", 0, 0, 800, 600, 0, 1,
         {{0, 0, kTopLeft}, {399, 299, kTopLeft}, {400, 0, kTopRight}, {799, 299, kTopRight},
          {0, 300, kBottomLeft}, {799, 599, kBottomRight}}},
        {"inside, each source pixel 3 x 2", 10, 20, 6, 4, 0, 1,
         {{10, 20, kTopLeft}, {12, 21, kTopLeft}, {13, 20, kTopRight}, {15, 23, kBottomRight},
          {9, 20, kUntouched}, {16, 20, kUntouched}, {10, 24, kUntouched}}},
        {"cut off at the top left, not squeezed", -4, -4, 8, 8, 0, 1,
         {{0, 0, kBottomRight}, {3, 3, kBottomRight}, {4, 0, kUntouched}, {0, 4, kUntouched}}},
        {"cut off at the bottom right", 796, 596, 8, 8, 0, 1,
         {{796, 596, kTopLeft}, {799, 599, kTopLeft}, {795, 596, kUntouched}}},
        {"transparent leaves the key colour out", 0, 0, 4, 4, 1, 1,
         {{0, 0, kTopLeft}, {2, 0, kUntouched}, {3, 1, kUntouched}, {2, 2, kBottomRight}}},
        {"opaque copies the key colour", 0, 0, 4, 4, 0, 1, {{2, 0, kTopRight}}},
        {"wholly outside", 900, 700, 10, 10, 0, 1, {{799, 599, kUntouched}}},
        {"zero width", 0, 0, 0, 10, 0, 0, {{0, 0, kUntouched}}},
        {"negative height", 0, 0, 10, -1, 0, 0, {{0, 0, kUntouched}}},
        // Where the stepping through source columns and rows could go wrong.
        {"5 x 3 from 2 x 2: columns 0 0 0 1 1, rows 0 0 1", 10, 10, 5, 3, 0, 1,
         {{12, 11, kTopLeft}, {13, 10, kTopRight}, {14, 11, kTopRight}, {10, 12, kBottomLeft},
          {14, 12, kBottomRight}, {15, 10, kUntouched}, {10, 13, kUntouched}}},
        {"one pixel shows the top-left source pixel", 7, 9, 1, 1, 0, 1,
         {{7, 9, kTopLeft}, {8, 9, kUntouched}, {7, 10, kUntouched}}},
        {"5 x 3 cut off at the left and top", -3, -1, 5, 3, 0, 1,
         {{0, 0, kTopRight}, {1, 0, kTopRight}, {0, 1, kBottomRight}, {1, 1, kBottomRight},
          {2, 0, kUntouched}, {0, 2, kUntouched}}},
        {"huge rectangle does not overflow", 2147483000, 2147483000, 2147483647, 2147483647, 0, 1,
         {{799, 599, kUntouched}}},
    };
    // clang-format on
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A colour no sprite pixel has, so untouched pixels show.
        const PixelView v = screenSurface();
        // The fill covers the pitch padding too, so each case starts from kUntouched everywhere.
        std::fill(v.pixels, v.pixels + static_cast<std::size_t>(v.pitch) * v.height, Rgb(kUntouched));
        // The huge case adds x and width beyond the int32 range, so the sum must not wrap back
        // onto the screen.
        EXPECT_EQ(DisplayStretchedSprite(sprite, c.x, c.y, c.width, c.height, c.transparent), c.result);
        for (const Probe& p : c.probes) EXPECT_EQ(Pixel(p.x, p.y), Rgb(p.rgb)) << p.x << "," << p.y;
    }
}

// The drawing as first written, one division per pixel: the pixels every rectangle must keep.
void ReferenceStretch(const SpriteView& source, const PixelView& screen, int32_t x, int32_t y, int32_t width,
                      int32_t height, bool transparent)
{
    // The clipping is computed in 64 bits, so x + width cannot overflow.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, screen.width);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, screen.height);
    for (int64_t ty = top; ty < bottom; ++ty) {
        // Rows are chosen the same way: height 3 over 2 source rows gives offsets 0 1 2 -> rows 0
        // 0 1, shifted by the sprite's clipTop.
        const int64_t sy = source.clipTop + (ty - y) * source.height / height;
        const uint32_t* from = source.pixels + sy * source.pitch;
        uint32_t* to = screen.pixels + ty * screen.pitch;
        for (int64_t tx = left; tx < right; ++tx) {
            const uint32_t pixel = from[source.clipLeft + (tx - x) * source.width / width];
            // A keyed pixel leaves the screen pixel as it was.
            if (transparent && pixel == source.colorKey) continue;
            to[tx] = pixel;
        }
    }
}

// Random rectangles, inside, cut off on any side, shrinking and enlarging, opaque and keyed,
// over sprites of several sizes with key pixels strewn in: every pixel of the screen must match.
TEST_F(StretchedSprite, SamePixelsAsOneDivisionPerPixel)
{
    // With a small odd screen, the 123 x 77 sprite matches it exactly and 250 x 160 is larger.
    constexpr int32_t kScreenWidth = 123, kScreenHeight = 77;
    screenClose();
    ASSERT_NE(screenOpen(kScreenWidth, kScreenHeight, 32, "Vollbild"), 0);
    // The fixed seed makes every run draw the same rectangles, so a failure repeats.
    std::mt19937 random(20261213);
    const auto between = [&random](int64_t low, int64_t high) {
        return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(low, high)(random));
    };
    const PixelView screen = screenSurface();
    const std::size_t screenPixels = static_cast<std::size_t>(screen.pitch) * screen.height;
    std::vector<uint32_t> expected(screenPixels);

    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {2, 2}, {7, 5}, {40, 30}, {123, 77}, {250, 160}};
    for (const auto& [w, h] : sizes) {
        std::vector<uint32_t> colours(static_cast<std::size_t>(w) * h);
        // About one pixel in four is black, the default key colour, and the rest are nonzero, so
        // keyed draws really skip pixels.
        for (uint32_t& c : colours) c = between(0, 3) == 0 ? 0u : static_cast<uint32_t>(between(1, 0xFFFFFF));
        const std::string name = "sprite" + std::to_string(w) + "x" + std::to_string(h) + ".bmp";
        folder.Write(name, BuildBitmap(w, h, 24, colours));
        const int32_t image = spriteLoad(-1, name, 0);
        ASSERT_NE(image, 0);
        const SpriteView source = spriteView(image);

        for (int i = 0; i < 400; ++i) {
            // Sizes run up to three times the screen, and positions range from just past wholly
            // left or above to just past the right or bottom, so shrinking, enlarging, every cut
            // side and wholly outside all occur.
            const int32_t width = between(1, 3 * kScreenWidth);
            const int32_t height = between(1, 3 * kScreenHeight);
            const int32_t x = between(-int64_t{width} - 5, kScreenWidth + 5);
            const int32_t y = between(-int64_t{height} - 5, kScreenHeight + 5);
            const bool transparent = i % 2 == 1;
            SCOPED_TRACE(testing::Message() << w << "x" << h << " into " << x << "," << y << " " << width << "x"
                                            << height << (transparent ? " keyed" : " opaque"));
            // Each pixel gets a value derived from its index, so any pixel written wrongly or left
            // out differs from the copy.
            for (std::size_t p = 0; p < screenPixels; ++p) screen.pixels[p] = static_cast<uint32_t>(p * 2654435761u);
            // The reference draws onto a copy of the same starting screen.
            expected.assign(screen.pixels, screen.pixels + screenPixels);
            ReferenceStretch(source, PixelView{expected.data(), screen.pitch, screen.width, screen.height}, x, y,
                             width, height, transparent);
            EXPECT_EQ(DisplayStretchedSprite(image, x, y, width, height, transparent ? 1 : 0), 1);
            // ASSERT stops at the first mismatch, so the trace names the failing rectangle.
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), screen.pixels));
        }
    }
}

// The title menu's background: an opaque picture over the whole screen, drawn again every frame
// after buttons, pointer and texts were drawn over it. Drawn again it redraws only those places,
// and must then give the back buffer of a fresh drawing over whatever was there, every time.
TEST_F(StretchedSprite, DrawnAgainOverTheWholeScreenGivesAFreshDrawing)
{
    std::mt19937 random(5);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<uint32_t> colours(37 * 23);
    // No background pixel is black, so every one differs from the fill and from the default key.
    for (uint32_t& c : colours) c = static_cast<uint32_t>(between(1, 0xFFFFFF));
    folder.Write("back.bmp", BuildBitmap(37, 23, 24, colours));
    const int32_t back = spriteLoad(-1, "back.bmp", 0);
    ASSERT_NE(back, 0);
    struct Place {
        int32_t x, y, width, height;
    };
    // The screen's own size, and cut off on every side.
    for (const Place& p : {Place{0, 0, 800, 600}, Place{-7, -3, 815, 611}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " " << p.width << "x" << p.height);
        const auto fresh = [&] {
            const PixelView v = screenSurface();  // the layer forgets what the buffer shows
            std::fill_n(v.pixels, static_cast<std::size_t>(v.pitch) * v.height, 0x123456u);
            EXPECT_EQ(DisplayStretchedSprite(back, p.x, p.y, p.width, p.height, 0), 1);
            const PixelView drawn = screenSurface();
            return std::vector<uint32_t>(drawn.pixels, drawn.pixels + static_cast<std::size_t>(drawn.pitch) * drawn.height);
        };
        // The reference is one full drawing over a screen that held nothing of the background.
        const std::vector<uint32_t> expected = fresh();
        // This draw follows fresh's screenSurface call, so the first frame's draw already redraws
        // in part.
        ASSERT_EQ(DisplayStretchedSprite(back, p.x, p.y, p.width, p.height, 0), 1);
        for (int frame = 0; frame < 60; ++frame) {
            SCOPED_TRACE(frame);
            // Between zero and six random overdrawings per frame: the small sprite, or a text and
            // a circle.
            for (int i = between(0, 6); i > 0; --i) {
                if (between(0, 1) == 0) {
                    spriteDraw(sprite, between(-2, 800), between(-2, 600));
                } else {
                    drawStart(screenDrawingOutput());
                    drawText(between(-20, 790), between(-10, 595), std::to_string(frame));
                    drawCircle(between(0, 800), between(0, 600), between(1, 30));
                    drawStop();
                }
            }
            // Every fifth frame adds a keyed stretched draw, and every seventh a flip, so the
            // partial redraw must also cover those.
            if (frame % 5 == 0) DisplayStretchedSprite(sprite, between(0, 700), between(0, 500), 50, 40, 1);
            if (frame % 7 == 0) screenFlip();
            ASSERT_EQ(DisplayStretchedSprite(back, p.x, p.y, p.width, p.height, 0), 1);
            const PixelView v = screenSurface();
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), v.pixels));
            // screenSurface made the layer forget: draw once more so the next frame redraws in part.
            ASSERT_EQ(DisplayStretchedSprite(back, p.x, p.y, p.width, p.height, 0), 1);
        }
    }
}

TEST_F(StretchedSprite, NothingWithoutSpriteOrScreen)
{
    // An id not loaded here and a closed screen both give 0.
    EXPECT_EQ(DisplayStretchedSprite(9999, 0, 0, 10, 10, 0), 0);
    screenClose();
    EXPECT_EQ(DisplayStretchedSprite(sprite, 0, 0, 10, 10, 0), 0);
}
}
