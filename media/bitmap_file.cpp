/*
 * Validates a bitmap fully before decoding it: the 14-byte file header, a 12-byte core header or
 * an info header of 40 bytes or more, size and format limits, masks and palette, and that every
 * pixel row lies inside the bytes. Only then are rows expanded to 0x00RRGGBB, top row first; any
 * failed check returns nothing.
 */
#include "media/bitmap_file.h"

#include <bit>

namespace {
constexpr int64_t kMaxSide = 32767;
// 2048 x 2048: four times the largest screen, 16 MB of pixels at most.
constexpr int64_t kMaxPixels = int64_t{1} << 22;

// Little-endian reads; every caller has first checked that the bytes read lie inside the span.
uint32_t U16(std::span<const uint8_t> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

// One colour channel of a masked 16- or 32-bit pixel, scaled to 0..255.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The mask's lowest set bit gives the shift and its span the width: 0x7C00 gives shift 10 and
    // 5 bits.
    explicit Channel(uint32_t m) : mask(m)
    {
        if (m == 0) return;
        shift = std::countr_zero(m);
        bits = std::bit_width(m >> shift);
    }
    uint32_t Of(uint32_t value) const
    {
        if (mask == 0) return 0;
        const uint32_t c = (value & mask) >> shift;
        // Wider channels keep their top 8 bits (10 bits: 1023 >> 2 = 255); narrower ones stretch
        // to the full range (5 bits: 31 * 255 / 31 = 255, while 16 gives 131).
        if (bits >= 8) return c >> (bits - 8);
        return c * 255 / ((uint32_t{1} << bits) - 1);
    }
};
}

std::optional<BitmapImage> DecodeBitmap(std::span<const uint8_t> bytes)
{
    const uint64_t size = bytes.size();
    // The fixed 26 bytes cover the file header and the shortest core header, so offsets up to 25
    // are readable before the header size is known.
    if (size < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
    const uint64_t dataOffset = U32(bytes, 10);
    const uint64_t headerSize = U32(bytes, 14);

    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint64_t colorsUsed = 0;
    uint64_t paletteEntry = 4;
    // Core headers hold 16-bit sides and 3-byte palette entries.
    if (headerSize == 12) {  // the old OS/2 core header
        width = U16(bytes, 18);
        height = static_cast<int16_t>(U16(bytes, 20));
        bitsPerPixel = U16(bytes, 24);
        paletteEntry = 3;
    } else if (headerSize >= 40 && 14 + headerSize <= size) {
        width = static_cast<int32_t>(U32(bytes, 18));
        height = static_cast<int32_t>(U32(bytes, 22));
        bitsPerPixel = U16(bytes, 28);
        compression = U32(bytes, 30);
        colorsUsed = U32(bytes, 46);
    } else {
        return std::nullopt;
    }

    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return std::nullopt;
    // Each side is at most 32767, so the product cannot overflow before this test.
    if (width * height > kMaxPixels) return std::nullopt;

    const bool masked = compression == 3;
    // Compression 3 (bit fields) is taken only with 16 or 32 bits; every other non-zero
    // compression is refused.
    if (compression != 0 && !(masked && (bitsPerPixel == 16 || bitsPerPixel == 32))) return std::nullopt;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 &&
        bitsPerPixel != 24 && bitsPerPixel != 32)
        return std::nullopt;

    // Masks follow a 40-byte header and lie inside the longer ones, at the same offset.
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (bitsPerPixel == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    uint64_t afterHeader = 14 + headerSize;
    if (masked) {
        if (54 + 12 > size) return std::nullopt;
        for (int i = 0; i < 3; ++i) masks[i] = U32(bytes, 54 + 4 * i);
        if (headerSize == 40) afterHeader += 12;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);

    // Palette entries are blue, green, red (and a spare byte); indices past the palette read as
    // black instead of reading past it.
    uint32_t palette[256] = {};
    if (bitsPerPixel <= 8) {
        // Zero or an oversized count of colours used means the full 2^bits entries; an 8-bit file
        // naming 16 reads 16 and leaves the rest black.
        const uint64_t most = uint64_t{1} << bitsPerPixel;
        const uint64_t count = colorsUsed == 0 || colorsUsed > most ? most : colorsUsed;
        if (afterHeader + count * paletteEntry > size) return std::nullopt;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t at = afterHeader + i * paletteEntry;
            palette[i] = (uint32_t{bytes[at + 2]} << 16) | (bytes[at + 1] << 8) | bytes[at];
        }
    }

    const uint64_t rowBits = static_cast<uint64_t>(width) * bitsPerPixel;
    // Rows are padded to whole 4-byte words: 10 pixels at 24 bits give 240 bits, a stride of 32
    // bytes, and 30 bytes needed in the last row.
    const uint64_t rowStride = (rowBits + 31) / 32 * 4;
    const uint64_t lastRowBytes = (rowBits + 7) / 8;  // the last row may lack its padding
    if (dataOffset >= size || dataOffset + rowStride * (height - 1) + lastRowBytes > size)
        return std::nullopt;

    BitmapImage image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    image.pixels.resize(static_cast<std::size_t>(width * height));
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = bytes.data() + dataOffset + rowStride * row;
        uint32_t* dst = image.pixels.data() + (topDown ? row : height - 1 - row) * width;
        for (int64_t x = 0; x < width; ++x) {
            switch (bitsPerPixel) {
            // Packed pixels take the high bits first: at 1 bit, x = 9 reads byte 1 shifted right
            // by 6.
            case 1: dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF]; break;
            case 8: dst[x] = palette[src[x]]; break;
            case 24: dst[x] = (uint32_t{src[3 * x + 2]} << 16) | (src[3 * x + 1] << 8) | src[3 * x]; break;
            case 16:
            case 32: {
                const uint32_t v = bitsPerPixel == 16 ? src[2 * x] | (src[2 * x + 1] << 8)
                                                      : src[4 * x] | (src[4 * x + 1] << 8) |
                                                            (src[4 * x + 2] << 16) | (uint32_t{src[4 * x + 3]} << 24);
                dst[x] = (red.Of(v) << 16) | (green.Of(v) << 8) | blue.Of(v);
                break;
            }
            }
        }
    }
    return image;
}
