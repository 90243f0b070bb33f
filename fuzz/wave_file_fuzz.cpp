// Wave parsing and the conversion to the mixer's format. The parse keeps whole frames inside the
// bytes in one of the accepted formats; a parsed file then loads as a sound through the real
// load path (SDL's dummy audio driver), converted to whole frames of the mixer (16-bit stereo at
// 44100 Hz) as long as the file's sound.
#include "fuzz/fuzz_target.h"
#include "media/sound.h"
#include "media/testing.h"
#include "media/wave_file.h"

#include <cstdlib>

namespace {
constexpr int32_t kNumber = 1;
constexpr int64_t kMixerRate = 44100;
constexpr int64_t kMixerFrame = 4;  // two 16-bit channels
constexpr size_t kSmallFile = 64 * 1024;

bool StartSound()
{
    static const bool started = [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        return soundStart() != 0;
    }();
    return started;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterWorkFolder();
    FUZZ_CHECK(StartSound());
    const std::span<const uint8_t> bytes(data, size);
    const auto wave = ParseWave(bytes);
    if (!wave) return 0;

    FUZZ_CHECK(wave->format == 1 || wave->format == 3);
    FUZZ_CHECK(wave->channels >= 1 && wave->channels <= 8);
    if (wave->format == 1) {
        FUZZ_CHECK(wave->bitsPerSample == 8 || wave->bitsPerSample == 16 || wave->bitsPerSample == 24 ||
                   wave->bitsPerSample == 32);
    } else {
        FUZZ_CHECK(wave->bitsPerSample == 32 || wave->bitsPerSample == 64);
    }
    FUZZ_CHECK(wave->blockAlign == wave->channels * wave->bitsPerSample / 8);
    FUZZ_CHECK(!wave->samples.empty() && wave->samples.size() % wave->blockAlign == 0);
    FUZZ_CHECK(wave->samples.data() >= data && wave->samples.data() + wave->samples.size() <= data + size);
    FUZZ_CHECK(wave->sampleRate >= 1000 && wave->sampleRate <= 384000);

    WriteWorkFile("Sound.wav", AsText(data, size));
    const int32_t loaded = soundLoad(kNumber, "Sound.wav");
    const int64_t frames = static_cast<int64_t>(wave->samples.size() / wave->blockAlign);
    const int64_t expected = frames * kMixerRate / wave->sampleRate;
    // Loads may refuse what would take more than a few megabytes, which a file this small never
    // does, and a sound shorter than one of the mixer's frames, which has nothing to play.
    if ((size > kSmallFile || expected == 0) && loaded == 0) return 0;
    FUZZ_CHECK(loaded == 1);
    const int64_t length = soundProbe(kNumber).length;
    FUZZ_CHECK(length > 0 && length % kMixerFrame == 0);
    // The converted sound lasts as long as the file's: SDL works the resampled length out with a
    // single-precision rate ratio, which may round it up by one frame, and the resampler's edges
    // may lose a little.
    const int64_t converted = length / kMixerFrame;
    FUZZ_CHECK(converted <= expected + 1);
    FUZZ_CHECK(converted >= expected - expected / 50 - 64);
    return 0;
}
