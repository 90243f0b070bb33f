/*
 * Checks DecodeBitmap against files built in memory by BuildBitmap, some of them then patched with
 * PutU16/PutU32 at fixed BMP header offsets. The cases cover each depth and both row orders,
 * palettes, 16-bit pixels with and without masks, a set of broken files that must give no image,
 * and a cap on the pixel count. Each test builds the bytes, edits them, decodes them and compares
 * the pixels, which are 0xRRGGBB values listed top row first.
 */
#include "media/bitmap_file.h"

#include "media_files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// A 3 x 2 image: top row red, green, blue; bottom row white, black, grey.
const std::vector<uint32_t> kRgb = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

struct DepthCase {
    const char* name;
    int bitsPerPixel;
    bool topDown;
    friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
};

class BitmapDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(BitmapDepths, DecodesEveryPixelTopRowFirst)
{
    const DepthCase c = GetParam();
    std::vector<uint8_t> file;
    if (c.bitsPerPixel <= 8) {
        // Indices into a palette of the six colours in another order.
        const std::vector<uint32_t> palette = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0x000000, 0x808080};
        // Indices 2, 1, 0 pick red, green and blue out of the reordered palette, so the result
        // equals kRgb only if the palette is applied, not if the indices are read as colours.
        std::vector<uint32_t> indices = {2, 1, 0, 3, 4, 5};
        std::vector<uint32_t> used = palette;
        if (c.bitsPerPixel == 1) {  // two colours only: red and white in a checker
            used = {0xFF0000, 0xFFFFFF};
            indices = {0, 1, 0, 1, 0, 1};
        }
        file = BuildBitmap(3, 2, c.bitsPerPixel, indices, used, c.topDown);
    } else {
        file = BuildBitmap(3, 2, c.bitsPerPixel, kRgb, {}, c.topDown);
    }
    const auto image = DecodeBitmap(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // At one bit per pixel the checker gives red, white, red on the top row and white, red, white
    // below, so read top row first the six pixels alternate.
    const std::vector<uint32_t> expected =
        c.bitsPerPixel == 1 ? std::vector<uint32_t>{0xFF0000, 0xFFFFFF, 0xFF0000, 0xFFFFFF, 0xFF0000, 0xFFFFFF} : kRgb;
    EXPECT_EQ(image->pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(, BitmapDepths,
                         ::testing::Values(DepthCase{"bits1", 1, false}, DepthCase{"bits4", 4, false},
                                           DepthCase{"bits8", 8, false}, DepthCase{"bits24", 24, false},
                                           DepthCase{"bits32", 32, false}, DepthCase{"bits24TopDown", 24, true},
                                           DepthCase{"bits8TopDown", 8, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bitmap, IndexPastTheShortPaletteReadsBlack)
{
    // The palette has one entry but the second pixel asks for index 200; that pixel is expected as
    // 0, and the file still decodes.
    const auto image = DecodeBitmap(BuildBitmap(2, 1, 8, {0, 200}, {0x112233}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0x112233, 0}));
}

TEST(Bitmap, SixteenBitsWithAndWithoutMasks)
{
    // Two pixels: pure red in 5-5-5, then pure blue.
    std::vector<uint8_t> file = BuildBitmap(2, 1, 24, {0, 0});
    // Offset 28 is the bits-per-pixel field, now set to 16, and the two 16-bit pixels 0x7C00 and
    // 0x001F are written where the pixel data starts, at offset 54.
    PutU16(file, 28, 16);
    PutU16(file, 54, 0x7C00);
    PutU16(file, 56, 0x001F);
    auto image = DecodeBitmap(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{0xFF0000, 0x0000FF}));

    // The same bits read as 5-6-5 through masks after the header.
    std::vector<uint8_t> masked(file.begin(), file.begin() + 54);
    for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu}) {
        masked.resize(masked.size() + 4);
        PutU32(masked, masked.size() - 4, m);
    }
    masked.insert(masked.end(), file.begin() + 54, file.end());
    // Pixel data now starts after the 54-byte header and three 4-byte masks, at 54 + 12 = 66;
    // compression 3 at offset 30 selects those masks.
    PutU32(masked, 10, 66);
    PutU32(masked, 30, 3);
    image = DecodeBitmap(masked);
    ASSERT_TRUE(image);
    // 0x7C00 in 5-6-5 is red 15 of 31 and green 32 of 63.
    EXPECT_EQ(image->pixels[0], (0x7Bu << 16) | (0x81u << 8));
    EXPECT_EQ(image->pixels[1], 0x0000FFu);
}

// Broken and hostile files, each made from a good 24-bit 4 x 4 file by one change.
struct BrokenCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenBitmaps : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenBitmaps, FailCleanly)
{
    // The base file is 54 header bytes plus four rows of 12 bytes, 102 bytes in all.
    std::vector<uint8_t> file = BuildBitmap(4, 4, 24, std::vector<uint32_t>(16, 0x123456));
    GetParam().spoil(file);
    EXPECT_FALSE(DecodeBitmap(file));
}

// lowestHeight stores 0x80000000, a height whose negation does not fit in 32 bits; offsetNearEnd
// leaves 4 bytes for 48 bytes of pixels; paletteCut asks for 200 four-byte entries in a file cut
// to 200 bytes.
INSTANTIATE_TEST_SUITE_P(
    , BrokenBitmaps,
    ::testing::Values(
        BrokenCase{"empty", [](auto& f) { f.clear(); }},
        BrokenCase{"notBM", [](auto& f) { f[0] = 'P'; }},
        BrokenCase{"headerCut", [](auto& f) { f.resize(30); }},
        BrokenCase{"pixelsCut", [](auto& f) { f.resize(f.size() - 13); }},
        BrokenCase{"hugeWidth", [](auto& f) { PutU32(f, 18, 0x7FFFFFFF); }},
        BrokenCase{"hugeHeight", [](auto& f) { PutU32(f, 22, 30000); }},
        BrokenCase{"lowestHeight", [](auto& f) { PutU32(f, 22, 0x80000000); }},
        BrokenCase{"zeroWidth", [](auto& f) { PutU32(f, 18, 0); }},
        BrokenCase{"offsetPastEnd", [](auto& f) { PutU32(f, 10, 0xFFFFFFF0); }},
        BrokenCase{"offsetNearEnd", [](auto& f) { PutU32(f, 10, static_cast<uint32_t>(f.size() - 4)); }},
        BrokenCase{"headerSizeHuge", [](auto& f) { PutU32(f, 14, 0xFFFFFFFF); }},
        BrokenCase{"headerSizeOdd", [](auto& f) { PutU32(f, 14, 20); }},
        BrokenCase{"depth7", [](auto& f) { PutU16(f, 28, 7); }},
        BrokenCase{"runLength", [](auto& f) { PutU32(f, 30, 1); }},
        BrokenCase{"paletteCut", [](auto& f) { PutU16(f, 28, 8); PutU32(f, 46, 200); f.resize(200); }},
        BrokenCase{"tooManyPixels", [](auto& f) { PutU32(f, 18, 8000); PutU32(f, 22, 8000); }}),
    [](const auto& info) { return std::string(info.param.name); });
}

// A small file may ask for many pixels: a 1-bit image is capped at 2^22 pixels (16 MB once
// decoded), whatever its file size.
TEST(BitmapLimits, PixelCountIsCapped)
{
    struct Case {
        int width, height;
        bool decoded;
    };
    // 2048 x 2048 is exactly 2^22 = 4,194,304 pixels; one more row goes 2048 over, and 32767 x 129
    // = 4,226,943 goes over although neither side is large on its own.
    for (const Case c : {Case{2048, 2048, true}, Case{2048, 2049, false}, Case{32767, 129, false}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto file = BuildBitmap(c.width, c.height, 1, std::vector<uint32_t>(static_cast<std::size_t>(c.width) * c.height, 0),
                                      {0x000000, 0xFFFFFF});
        EXPECT_EQ(DecodeBitmap(file).has_value(), c.decoded);
    }
}
