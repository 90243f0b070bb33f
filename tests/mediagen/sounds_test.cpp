/*
 * Reads both generated sounds with ReadWave and checks each one: it must be mono 16-bit PCM at
 * 44100 Hz, last within its bounds, peak loud but below full scale, and end near silence.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "expected_files.h"
#include "generated_files.h"

namespace {

struct ExpectedSound {
    const char* name;
    double minSeconds, maxSeconds;
};

TEST(Sounds, ArePcmWavesOfTheirLengthAndNeverClip)
{
    const ExpectedSound sounds[] = {
        {"files\\magnum.wav", 0.05, 0.4},              // a short, punchy shot
        {"files\\Reload_DesertEagle.wav", 0.8, 1.25},  // magazine out, in, slide
    };
    for (const ExpectedSound& s : sounds) {
        SCOPED_TRACE(s.name);
        const Wave w = ReadWave(FileIn(GeneratedGameFolder(), s.name));
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        // The sounds are mono, so the sample count divided by the rate is the length: 22050
        // samples make 0.5 s.
        const double seconds = static_cast<double>(w.samples.size()) / w.rate;
        EXPECT_GE(seconds, s.minSeconds);
        EXPECT_LT(seconds, s.maxSeconds);
        int peak = 0;
        for (int16_t v : w.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // 32767 is full scale, so a peak that reaches it counts as clipping.
        EXPECT_LT(peak, 32767);
        EXPECT_GT(peak, 16000) << "too quiet";
        EXPECT_LT(std::abs(w.samples.back()), 200) << "ends with a click";
    }
}

}  // namespace
