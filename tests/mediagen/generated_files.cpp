/*
 * Reads the files the build generated with its own small parsers. ReadBytes loads a whole file,
 * and ReadBmp and ReadWave parse those bytes with the little-endian helpers U16 and U32. ReadBmp
 * returns empty Pixels, and ReadWave returns a Wave whose ok stays false, when the file is missing
 * or not of the one kind each supports.
 */
#include "generated_files.h"

#include <fstream>

#include <unistd.h>

#include "common/cp1252.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to uint32_t first, because once promoted to int a value of 128 or
    // more shifted by 24 would not fit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint32_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

}  // namespace

std::filesystem::path GeneratedGameFolder()
{
    return KROM_GAME_DIR;
}

std::filesystem::path FileIn(const std::filesystem::path& gameFolder, const std::string& systemName)
{
    return gameFolder / MapPath(systemName);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    // Opened at the end, tellg gives the size; a file that cannot be opened gives an empty vector.
    std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

Pixels ReadBmp(const std::filesystem::path& path)
{
    const std::vector<uint8_t> b = ReadBytes(path);
    Pixels p;
    // 54 bytes is the 14-byte file header plus the 40-byte info header; offset 28 holds bits per
    // pixel and 30 the compression, where 0 means uncompressed.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || U16(b, 28) != 24 || U32(b, 30) != 0) return p;
    const int w = static_cast<int>(U32(b, 18));
    const int h = static_cast<int>(U32(b, 22));
    // Rows are padded to a multiple of 4 bytes: a 30-pixel row takes 90 bytes and is stored in 92.
    const size_t offset = U32(b, 10), row = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
    // A negative height, which marks a top-down bitmap, is refused here, as is pixel data that
    // would run past the end of the file.
    if (w <= 0 || h <= 0 || offset + row * h > b.size()) return p;
    p.w = w;
    p.h = h;
    p.rgb.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stored bottom-up and each pixel as blue, green, red, hence row h-1-y and
            // q[2] as the red byte.
            const uint8_t* q = &b[offset + row * (h - 1 - y) + x * 3];
            p.rgb[static_cast<size_t>(y) * w + x] = (q[2] << 16) | (q[1] << 8) | q[0];
        }
    return p;
}

Wave ReadWave(const std::filesystem::path& path)
{
    const std::vector<uint8_t> b = ReadBytes(path);
    Wave w;
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return w;
    bool haveFormat = false;
    // Each chunk needs a full 8-byte header. A format chunk must come before the data chunk for
    // the samples to be read, and only 16-bit data is read at all.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id(b.begin() + at, b.begin() + at + 4);
        const size_t size = U32(b, at + 4), body = at + 8;
        // A chunk that runs past the file ends the walk and returns what was read so far.
        if (body + size > b.size()) return w;
        if (id == "fmt " && size >= 16) {
            w.format = U16(b, body);
            w.channels = U16(b, body + 2);
            w.rate = static_cast<int>(U32(b, body + 4));
            w.bits = U16(b, body + 14);
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bits == 16) {
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(U16(b, body + i)));
            w.ok = true;
        }
        // A chunk of odd size is followed by one pad byte, which is skipped.
        at = body + size + (size & 1);
    }
    return w;
}
