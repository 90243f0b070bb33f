#include "game/stretched_sprite.h"
#include "game_fixture.h"

namespace {
// A 2 x 2 sprite with four colours, the top-right one black (the default transparent colour).
constexpr uint32_t kTopLeft = 0x102030, kTopRight = 0x000000, kBottomLeft = 0x708090, kBottomRight = 0xA0B0C0;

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
struct StretchCase {
    const char* name;
    int32_t x, y, width, height, transparent;
    int32_t result;
    std::vector<Probe> probes;
};

TEST_F(StretchedSprite, ScalesClipsAndKeys)
{
    constexpr uint32_t kUntouched = 0x0F0F0F;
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
        {"huge rectangle does not overflow", 2147483000, 2147483000, 2147483647, 2147483647, 0, 1,
         {{799, 599, kUntouched}}},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A colour no sprite pixel has, so untouched pixels show.
        const PixelView v = screenSurface();
        std::fill(v.pixels, v.pixels + static_cast<std::size_t>(v.pitch) * v.height, Rgb(kUntouched));
        EXPECT_EQ(DisplayStretchedSprite(sprite, c.x, c.y, c.width, c.height, c.transparent), c.result);
        for (const Probe& p : c.probes) EXPECT_EQ(Pixel(p.x, p.y), Rgb(p.rgb)) << p.x << "," << p.y;
    }
}

TEST_F(StretchedSprite, NothingWithoutSpriteOrScreen)
{
    EXPECT_EQ(DisplayStretchedSprite(9999, 0, 0, 10, 10, 0), 0);
    screenClose();
    EXPECT_EQ(DisplayStretchedSprite(sprite, 0, 0, 10, 10, 0), 0);
}
}
