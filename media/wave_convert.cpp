/*
 * Prepares SDL_BuildAudioCVT's plan from the parsed wave and the mixer format after checking the
 * size limits against the frame count. It then copies the samples into one malloc block in a
 * format SDL knows, with 24-bit samples widened and 64-bit floats narrowed. SDL converts the block
 * in place, and the result is cut to whole output frames and shrunk with realloc.
 */
#include "media/wave_convert.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {
constexpr uint64_t kMaxWork = 64u << 20;
constexpr uint64_t kMaxConverted = 16u << 20;

// The SDL format the samples are handed over in: SDL has no 24-bit or 64-bit formats.
SDL_AudioFormat SourceFormat(const WaveSound& wave)
{
    // 64-bit floats map here as well, since CopySamples narrows them to 32-bit floats first.
    if (wave.format == 3) return AUDIO_F32LSB;
    if (wave.bitsPerSample == 8) return AUDIO_U8;
    if (wave.bitsPerSample == 16) return AUDIO_S16LSB;
    return AUDIO_S32LSB;  // 24 and 32 bits
}

float Narrowed(double value)
{
    if (std::isnan(value)) return 0.0f;
    return static_cast<float>(std::clamp<double>(value, -FLT_MAX, FLT_MAX));
}

// Writes the samples into the working buffer in the source format (little-endian bytes).
void CopySamples(const WaveSound& wave, uint8_t* to)
{
    const uint8_t* from = wave.samples.data();
    const std::size_t size = wave.samples.size();
    if (wave.format == 1 && wave.bitsPerSample == 24) {
        // Each 3-byte sample becomes the high bytes of a 32-bit little-endian one. For example 01
        // 02 03 becomes 00 01 02 03, the same value times 256.
        for (std::size_t i = 0; i < size; i += 3, to += 4) {
            to[0] = 0;
            std::memcpy(to + 1, from + i, 3);
        }
    } else if (wave.format == 3 && wave.bitsPerSample == 64) {
        for (std::size_t i = 0; i < size; i += 8, to += 4) {
            uint64_t bits = 0;
            // Assembles the eight little-endian bytes from the highest down.
            for (int b = 7; b >= 0; --b) bits = bits << 8 | from[i + b];
            const auto narrowed = std::bit_cast<uint32_t>(Narrowed(std::bit_cast<double>(bits)));
            for (int b = 0; b < 4; ++b) to[b] = static_cast<uint8_t>(narrowed >> (8 * b));
        }
    } else {
        std::memcpy(to, from, size);
    }
}
}

ConvertedSamples ConvertWave(const WaveSound& wave, const MixerFormat& to)
{
    if (wave.blockAlign == 0 || wave.sampleRate == 0 || to.rate <= 0 || to.channels <= 0) return {};
    const SDL_AudioFormat from = SourceFormat(wave);
    const uint64_t frames = wave.samples.size() / wave.blockAlign;
    // Source bytes after widening: 1000 stereo 24-bit frames give 1000 * 2 * 4 = 8000.
    const uint64_t length = frames * wave.channels * (SDL_AUDIO_BITSIZE(from) / 8);
    const uint64_t toFrameBytes = SDL_AUDIO_BITSIZE(to.format) / 8 * static_cast<uint64_t>(to.channels);
    if (toFrameBytes == 0) return {};
    // Estimates the output before any work. For example 100000 frames at 22050 Hz to 44100 Hz
    // stereo S16 give 200000 * 4 = 800000 bytes.
    if (frames * static_cast<uint64_t>(to.rate) / wave.sampleRate * toFrameBytes > kMaxConverted) return {};

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, from, static_cast<Uint8>(wave.channels), static_cast<int>(wave.sampleRate),
                          to.format, static_cast<Uint8>(to.channels), to.rate) < 0)
        return {};
    // The buffer must hold SDL's in-place growth, hence len_mult.
    const uint64_t work = length * static_cast<uint64_t>(std::max(cvt.len_mult, 1));
    if (work > kMaxWork) return {};

    ConvertedSamples out;
    out.bytes.reset(static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(work))));
    if (!out.bytes) return {};
    CopySamples(wave, out.bytes.get());
    cvt.buf = out.bytes.get();
    cvt.len = static_cast<int>(length);
    // SDL reports a failure inside the conversion (its resampler's padding not allocated) only
    // through its error text.
    SDL_ClearError();
    if (SDL_ConvertAudio(&cvt) != 0 || SDL_GetError()[0] != '\0') return {};
    // Drops a partial last frame: len_cvt 10002 with 4-byte frames keeps 10000.
    out.size = static_cast<std::size_t>(cvt.len_cvt) - static_cast<std::size_t>(cvt.len_cvt) % toFrameBytes;
    if (out.size == 0) return {};
    // When realloc fails the larger block is kept, still valid.
    if (auto* kept = static_cast<uint8_t*>(std::realloc(out.bytes.get(), out.size))) {
        (void)out.bytes.release();
        out.bytes.reset(kept);
    }
    return out;
}
