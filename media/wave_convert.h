#pragma once
// Wave samples converted once, at load, to the format the mixer plays. SDL's converter runs in
// one pass over the whole sample block, so a resampled sound keeps its length and its phase from
// the first frame to the last, whatever its channel count.
#include "media/wave_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

struct MixerFormat {
    int32_t rate = 0;
    uint16_t format = 0;  // an SDL audio format
    int32_t channels = 0;
};

struct ConvertedSamples {
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint8_t, Free> bytes;  // whole frames of the mixer's format
    std::size_t size = 0;
};

// What one conversion may take is known from the frame count before anything is allocated: its
// working buffer (the widened samples times SDL's own growth factor for the conversion) at most
// 64 MiB, the result at most 16 MiB (about 95 s of 16-bit stereo at 44.1 kHz). The working
// buffer shrinks in place to the result. 24-bit samples are widened to 32 bits with a zero low
// byte, as SDL's own wave loader does, and 64-bit floats narrowed to 32 bits (not-a-number as
// silence, beyond the float range clamped). Nothing (no bytes) when the wave asks for more, when
// SDL has no conversion for it, for want of memory, or for a sound shorter than one frame at the
// mixer's rate.
ConvertedSamples ConvertWave(const WaveSound& wave, const MixerFormat& to);
