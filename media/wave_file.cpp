/*
 * Reads a little-endian RIFF wave in place. It checks the fixed header, reads the format fields at
 * fixed offsets, resolves an extensible format to its sub-format and checks the fields against the
 * supported range. It then walks the chunks to the first "data" chunk. The returned samples span
 * points into the given bytes, so those bytes must outlive the WaveSound.
 */
#include "media/wave_file.h"

#include <cstring>

namespace {
uint32_t U16(std::span<const uint8_t> b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8);
}

uint32_t U32(std::span<const uint8_t> b, std::size_t at)
{
    // The top byte is widened first so that shifting it by 24 stays unsigned.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

bool NameIs(std::span<const uint8_t> b, std::size_t at, const char* name)
{
    return std::memcmp(b.data() + at, name, 4) == 0;
}
}

std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes)
{
    const uint64_t size = bytes.size();
    // At least 20 bytes cover every read up to the format chunk's size.
    if (size < 20 || !NameIs(bytes, 0, "RIFF") || !NameIs(bytes, 12, "fmt ")) return std::nullopt;
    const uint64_t formatSize = U32(bytes, 16);
    // A format chunk of at least 16 bytes keeps every field read below, which ends at offset 35,
    // inside the bytes.
    if (formatSize < 16 || 20 + formatSize > size) return std::nullopt;

    WaveSound wave;
    wave.format = static_cast<uint16_t>(U16(bytes, 20));
    wave.channels = static_cast<uint16_t>(U16(bytes, 22));
    wave.sampleRate = U32(bytes, 24);
    wave.blockAlign = static_cast<uint16_t>(U16(bytes, 32));
    wave.bitsPerSample = static_cast<uint16_t>(U16(bytes, 34));
    if (wave.format == 0xFFFE) {  // extensible: the real format leads the sub-format id
        if (formatSize < 40) return std::nullopt;
        // Offset 44 holds the first two bytes of the sub-format id.
        wave.format = static_cast<uint16_t>(U16(bytes, 20 + 24));
    }

    const uint16_t bits = wave.bitsPerSample;
    const bool integer = wave.format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = wave.format == 3 && (bits == 32 || bits == 64);
    if (!integer && !floating) return std::nullopt;
    if (wave.channels < 1 || wave.channels > 8) return std::nullopt;
    if (wave.sampleRate < 1000 || wave.sampleRate > 384000) return std::nullopt;
    // For example stereo 16-bit needs 2 * 16 / 8 = 4.
    if (wave.blockAlign != wave.channels * wave.bitsPerSample / 8) return std::nullopt;

    // Chunks are padded to even sizes; the walk ends where the bytes end.
    uint64_t at = 20 + formatSize + (formatSize & 1);
    while (at + 8 <= size) {
        const uint64_t chunkSize = U32(bytes, at + 4);
        if (NameIs(bytes, at, "data")) {
            uint64_t length = chunkSize < size - at - 8 ? chunkSize : size - at - 8;
            // For example 1003 bytes with blockAlign 4 keep 1000.
            length -= length % wave.blockAlign;
            if (length == 0) return std::nullopt;
            wave.samples = bytes.subspan(static_cast<std::size_t>(at + 8), static_cast<std::size_t>(length));
            return wave;
        }
        // Sums in 64 bits, so a huge chunk size cannot wrap around; it just ends the loop.
        at += 8 + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}
