/*
 * Builds PNG files without compression. Each row gets filter byte 0, the rows are packed into
 * stored deflate blocks inside a zlib stream that ends with its Adler-32 checksum, and that stream
 * goes into IHDR, IDAT and IEND chunks, each closed by a CRC-32. The alpha variant first turns
 * premultiplied colour into straight colour.
 */
#include "mediagen/png_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    // The byte table is built once, on the first call.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBe32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8) out.push_back((v >> s) & 0xFF);
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts only the data, while the CRC covers the type and the data, so the CRC
    // starts after the length.
    PutBe32(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBe32(out, Crc32(&out[start], out.size() - start));
}

// 8-bit pixels of `channels` bytes each (3: RGB, 4: RGBA), row by row from the top.
std::vector<uint8_t> EncodePixels(int w, int h, int channels, const std::vector<uint8_t>& pixels)
{
    const size_t rowBytes = static_cast<size_t>(w) * channels;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (rowBytes + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), pixels.begin() + y * rowBytes, pixels.begin() + (y + 1) * rowBytes);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    // Stored blocks hold at most 65535 bytes each, with a final flag followed by LEN and ~LEN in
    // little-endian. For example, 70000 bytes become a 65535-byte block and a final 4465-byte one.
    // The pos == 0 test emits one empty final block when raw is empty.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(n & 0xFF);
        z.push_back(n >> 8);
        z.push_back(~n & 0xFF);
        z.push_back((~n >> 8) & 0xFF);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    // The Adler-32 of the unfiltered raw rows, written big-endian, ends the zlib stream.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t v : raw) {
        s1 = (s1 + v) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    PutBe32(z, (s2 << 16) | s1);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBe32(header, static_cast<uint32_t>(w));
    PutBe32(header, static_cast<uint32_t>(h));
    const uint8_t colourType = channels == 4 ? 6 : 2;  // RGBA or RGB, 8 bits each
    // Bit depth 8 and the colour type are followed by the compression, filter and interlace
    // methods, all 0.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Bitmap& b)
{
    return EncodePixels(b.w, b.h, 3, b.rgb);
}

std::vector<uint8_t> EncodePngWithAlpha(const Canvas& c)
{
    std::vector<uint8_t> rgba;
    rgba.reserve(c.px.size() * 4);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : c.px) {
        // The floor on alpha keeps the division defined for fully transparent pixels.
        const float a = std::max(p.a, 1e-6f);  // the canvas is premultiplied, PNG is not
        rgba.insert(rgba.end(), {byte(p.r / a), byte(p.g / a), byte(p.b / a), byte(p.a)});
    }
    return EncodePixels(c.w, c.h, 4, rgba);
}
