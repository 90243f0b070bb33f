/*
 * Builds bitmap and PCM wave files as byte vectors for the media tests, writing each field
 * little-endian with PutU16 and PutU32 into a vector already long enough to hold it. BuildBitmap
 * sizes the file up front and fills it in place, while BuildWave appends its chunks and patches
 * their sizes afterwards. While this file is initialized it also sets SDL's video and audio
 * drivers to dummy, overwriting any earlier values.
 */
#include "media_files.h"

#include "common/open_path.h"

#include <fstream>
#include <random>
#include <cstdlib>
#include <unistd.h>

namespace {
// The media tests run headless on any machine: no window appears and no sound is heard.
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();
}

void PutU16(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void PutU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

std::vector<uint8_t> BuildBitmap(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& values,
                                 const std::vector<uint32_t>& palette, bool topDown)
{
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 72 bits, and (72 + 31) /
    // 32 * 4 gives 12 bytes.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // 54 is the 14-byte file header plus the 40-byte info header, and the palette follows at 4
    // bytes per entry.
    const std::size_t offset = 54 + palette.size() * 4;
    std::vector<uint8_t> b(offset + stride * height, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, static_cast<uint32_t>(b.size()));
    PutU32(b, 10, static_cast<uint32_t>(offset));
    PutU32(b, 14, 40);
    PutU32(b, 18, width);
    PutU32(b, 22, static_cast<uint32_t>(topDown ? -height : height));
    PutU16(b, 26, 1);
    PutU16(b, 28, bitsPerPixel);
    PutU32(b, 46, static_cast<uint32_t>(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i) PutU32(b, 54 + 4 * i, palette[i]);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first, so value row y goes to file row height - 1 -
        // y.
        uint8_t* row = b.data() + offset + stride * (topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = values[static_cast<std::size_t>(y) * width + x];
            switch (bitsPerPixel) {
            // The vector starts zeroed, so OR-ing only sets each pixel's bits; at 1 bit per pixel,
            // x = 0 takes the highest bit of its byte.
            case 1: row[x / 8] |= (v & 1) << (7 - x % 8); break;
            case 4: row[x / 2] |= (v & 0xF) << (x % 2 ? 0 : 4); break;
            case 8: row[x] = v & 0xFF; break;
            case 24:
                // 0xRRGGBB is written blue, green, red, the byte order of the file's pixels.
                row[3 * x] = v & 0xFF;
                row[3 * x + 1] = (v >> 8) & 0xFF;
                row[3 * x + 2] = (v >> 16) & 0xFF;
                break;
            case 32:
                row[4 * x] = v & 0xFF;
                row[4 * x + 1] = (v >> 8) & 0xFF;
                row[4 * x + 2] = (v >> 16) & 0xFF;
                row[4 * x + 3] = 0xFF;  // an alpha byte that must be ignored
                break;
            }
        }
    }
    return b;
}

std::vector<uint8_t> BuildWave(int channels, int sampleRate, int bits, const std::vector<uint8_t>& samples,
                               const std::vector<uint8_t>& extraChunks)
{
    std::vector<uint8_t> b(36, 0);
    b.reserve(36 + extraChunks.size() + 8 + samples.size());
    const uint8_t head[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    std::copy(std::begin(head), std::end(head), b.begin());
    PutU32(b, 16, 16);
    PutU16(b, 20, 1);
    PutU16(b, 22, channels);
    PutU32(b, 24, sampleRate);
    PutU32(b, 28, sampleRate * channels * bits / 8);
    PutU16(b, 32, channels * bits / 8);
    PutU16(b, 34, bits);
    b.insert(b.end(), extraChunks.begin(), extraChunks.end());
    const uint8_t data[] = {'d', 'a', 't', 'a', 0, 0, 0, 0};
    b.insert(b.end(), std::begin(data), std::end(data));
    // The data chunk's size goes into the 4 zero bytes just appended.
    PutU32(b, b.size() - 4, static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    // The RIFF size counts everything after its own 8 bytes: 4 sample bytes and no extra chunks
    // make a 48-byte file and a size of 40.
    PutU32(b, 4, static_cast<uint32_t>(b.size() - 8));
    return b;
}
