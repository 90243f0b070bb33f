#pragma once
// RIFF wave files parsed into their format and sample data; no SDL involved.
#include <cstdint>
#include <optional>
#include <span>

struct WaveSound {
    uint16_t format = 0;  // 1 integer PCM, 3 floating point (extensible files resolved)
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
    std::span<const uint8_t> samples;  // inside the parsed bytes, whole frames only
};

// The file must start with "RIFF" and hold "fmt " at offset 12; the chunks behind the format
// chunk are walked up to the first "data" chunk, never past the end of the bytes. A data chunk
// that claims more bytes than are left keeps the bytes that are there. Nothing for a file
// without a data chunk, without samples, or with a format other than 8-, 16-, 24- or 32-bit
// integer or 32- or 64-bit floating point PCM of 1 to 8 channels (plain or extensible).
std::optional<WaveSound> ParseWave(std::span<const uint8_t> bytes);
