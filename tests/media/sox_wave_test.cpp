// Waves that sox writes, in the uncompressed formats the loader takes, load as SDL's converter
// makes them in one pass over the whole sample block, and sound like the file: a resampled sine
// keeps its phase to the end, without a click.
#include "media/media.h"
#include "media/testing.h"

#include "sox_waves.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>

namespace {
struct Mixer {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
};

// What SDL gives converting the file's whole sample block in one pass: SDL's own wave loader,
// then one SDL_ConvertAudio over all of it, to the mixer's format.
std::vector<uint8_t> OnePass(const std::string& file, const Mixer& mixer)
{
    SDL_AudioSpec loaded;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.c_str(), &loaded, &samples, &length) == nullptr) return {};
    std::vector<uint8_t> out;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, loaded.format, loaded.channels, loaded.freq, mixer.format, static_cast<Uint8>(mixer.channels),
                          mixer.rate) >= 0) {
        std::vector<uint8_t> work(static_cast<std::size_t>(length) * cvt.len_mult);
        std::memcpy(work.data(), samples, length);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) == 0) out.assign(work.begin(), work.begin() + cvt.len_cvt);
    }
    SDL_FreeWAV(samples);
    return out;
}

// The first byte where the two differ, or -1 when they are equal.
std::ptrdiff_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size()) return static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    const auto d = std::mismatch(a.begin(), a.end(), b.begin());
    return d.first == a.end() ? -1 : d.first - a.begin();
}

uint16_t FormatTag(const std::string& file)
{
    unsigned char b[22] = {};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(b), sizeof b);
    return static_cast<uint16_t>(b[20] | b[21] << 8);
}

class SoxWaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(mediaStart(), 0);
        ASSERT_NE(soundStart(), 0);
        ASSERT_NE(Mix_QuerySpec(&mixer.rate, &mixer.format, &mixer.channels), 0);
    }
    void TearDown() override { mediaStop(); }
    TempFolder folder;
    Mixer mixer;
};

struct Made {
    const char* name;
    std::vector<std::string> format;  // sox's options for the output file
    std::vector<std::string> synth;
    uint16_t formatTag;  // 1 plain PCM, 3 plain float, 0xFFFE extensible
};

void PrintTo(const Made& m, std::ostream* os)
{
    *os << m.name;
}

class SoxFormats : public SoxWaves, public ::testing::WithParamInterface<Made> {};

// Each case's samples pass 64 KiB, several times over for most.
TEST_P(SoxFormats, LoadAsSdlConvertsTheWholeBlockInOnePass)
{
    const Made& m = GetParam();
    const std::string file = SoxWave(folder, std::string(m.name) + ".wav", m.format, m.synth);
    ASSERT_FALSE(file.empty()) << "sox could not write the file";
    ASSERT_EQ(FormatTag(file), m.formatTag);
    const std::vector<uint8_t> expected = OnePass(file, mixer);
    ASSERT_GT(expected.size(), 0u);

    ASSERT_EQ(soundLoad(4, file), 1);
    const std::vector<uint8_t> loaded = soundSamples(4);
    EXPECT_EQ(loaded.size(), expected.size());
    EXPECT_EQ(FirstDifference(loaded, expected), -1);
    EXPECT_EQ(soundPlay(4), 1);
}

// sox's options for a file of the rate, channels, encoding ("signed", "unsigned",
// "floating-point") and bits, written plain when `plain` and as sox chooses otherwise.
std::vector<std::string> Format(int rate, int channels, const char* encoding, int bits, bool plain = false)
{
    std::vector<std::string> f = {"-r", std::to_string(rate), "-c", std::to_string(channels),
                                  "-e", encoding, "-b", std::to_string(bits)};
    if (plain) f.insert(f.begin(), {"-t", "wavpcm"});
    return f;
}

constexpr uint16_t kExtensible = 0xFFFE;
const std::vector<std::string> kSecondOfA = {"1", "sine", "440"};

INSTANTIATE_TEST_SUITE_P(
    , SoxFormats,
    ::testing::Values(Made{"sixChannels44100", Format(44100, 6, "signed", 16), kSecondOfA, kExtensible},
                      Made{"threeChannels48000", Format(48000, 3, "signed", 16), kSecondOfA, kExtensible},
                      Made{"fiveChannels8Bit11025", Format(11025, 5, "unsigned", 8), {"2", "sine", "300"}, kExtensible},
                      Made{"sevenChannels32Bit96000", Format(96000, 7, "signed", 32), {"0.5", "square", "220"}, kExtensible},
                      Made{"stereoSine48000", Format(48000, 2, "signed", 16), {"4", "sine", "440"}, 1},
                      Made{"monoSine22050", Format(22050, 1, "signed", 16), {"4", "sine", "440"}, 1},
                      Made{"plain24Bit48000", Format(48000, 2, "signed", 24, true), kSecondOfA, 1},
                      Made{"extensible24Bit44100", Format(44100, 2, "signed", 24), kSecondOfA, kExtensible},
                      Made{"extensible24Bit8000Mono", Format(8000, 1, "signed", 24), {"3", "sine", "440"}, kExtensible},
                      Made{"float32Bit32000", Format(32000, 1, "floating-point", 32), kSecondOfA, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// SDL's wave loader takes no 64-bit floats; narrowed to 32 bits at load they are what sox writes
// as 32-bit floats of the same sound.
TEST_F(SoxWaves, SixtyFourBitFloatLoadsAsItsThirtyTwoBitCopy)
{
    const std::vector<std::string> synth = {"1", "sine", "440", "vol", "0.7"};
    const std::string f64 = SoxWave(folder, "f64.wav", Format(48000, 2, "floating-point", 64), synth);
    const std::string f32 = SoxWave(folder, "f32.wav", Format(48000, 2, "floating-point", 32), synth);
    ASSERT_FALSE(f64.empty() || f32.empty());
    const std::vector<uint8_t> expected = OnePass(f32, mixer);
    ASSERT_GT(expected.size(), 0u);
    ASSERT_EQ(soundLoad(1, f64), 1);
    EXPECT_EQ(FirstDifference(soundSamples(1), expected), -1);
}

struct Sine {
    int rate;
    int channels;
};

class ResampledSines : public SoxWaves, public ::testing::WithParamInterface<Sine> {};

// A 4 s sine of half the full scale at another rate, loaded, is the same sine at the mixer's
// rate to within 1 % of the full scale on every channel from the first 10 ms to the last: a
// frame lost anywhere shifts the rest by 6 % at 440 Hz, a seam shows as a jump.
TEST_P(ResampledSines, KeepTheirPhaseToTheEnd)
{
    const Sine s = GetParam();
    ASSERT_EQ(mixer.format, AUDIO_S16SYS);
    std::vector<std::string> format = Format(s.rate, s.channels, "signed", 16);
    format.push_back("-D");  // no dither: the samples are the sine's own
    const std::string file = SoxWave(folder, "sine.wav", format, {"4", "sine", "440", "vol", "0.5"});
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(soundLoad(0, file), 1);
    const std::vector<uint8_t> bytes = soundSamples(0);
    const std::size_t frames = bytes.size() / (2 * mixer.channels);
    EXPECT_NEAR(static_cast<double>(frames), 4.0 * mixer.rate, 1.0);

    const std::size_t edge = static_cast<std::size_t>(mixer.rate) / 100;
    double worst = 0;
    std::size_t worstFrame = 0;
    for (std::size_t i = edge; i + edge < frames; ++i) {
        const double want = 0.5 * 32767 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(i) / mixer.rate);
        for (int c = 0; c < mixer.channels; ++c) {
            int16_t got;
            std::memcpy(&got, bytes.data() + (i * mixer.channels + c) * 2, 2);
            if (std::abs(got - want) > worst) {
                worst = std::abs(got - want);
                worstFrame = i;
            }
        }
    }
    EXPECT_LT(worst, 0.01 * 32768) << "at frame " << worstFrame << " of " << frames;
}

INSTANTIATE_TEST_SUITE_P(, ResampledSines,
                         ::testing::Values(Sine{48000, 2}, Sine{22050, 1}, Sine{11025, 2}, Sine{96000, 1}),
                         [](const auto& info) {
                             const Sine& s = info.param;
                             return std::to_string(s.rate) + "Hz" + std::to_string(s.channels) + "Channels";
                         });
}
