/*
 * Serialises a Bitmap as an uncompressed 24-bit BMP. It writes a 14-byte file header and a 40-byte
 * info header, 54 bytes in all, which is where the pixel offset and size come from. The rows
 * follow bottom first in blue, green, red order, each padded with zeros to a multiple of 4 bytes.
 */
#include "mediagen/bmp_writer.h"

namespace {

// Low byte first, the little-endian order the format uses.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp(const Bitmap& b)
{
    // For example, width 5 gives 15 bytes, rounded up to 16, so each row gets one pad byte.
    const uint32_t rowBytes = (static_cast<uint32_t>(b.w) * 3 + 3) & ~3u;  // rows are padded to 4 bytes
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(b.h);
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);  // BITMAPINFOHEADER
    Put32(out, static_cast<uint32_t>(b.w));
    Put32(out, static_cast<uint32_t>(b.h));  // positive: rows stored from the bottom
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = b.h - 1; y >= 0; --y) {
        for (int x = 0; x < b.w; ++x) {
            const uint8_t* p = b.At(x, y);
            out.push_back(p[2]);  // stored as blue, green, red
            out.push_back(p[1]);
            out.push_back(p[0]);
        }
        for (uint32_t pad = static_cast<uint32_t>(b.w) * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}
