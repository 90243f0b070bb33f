#include "media/media.h"
#include "media/testing.h"

#include "media_files.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {
class Sound : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(mediaStart(), 0);
        ASSERT_NE(soundStart(), 0);
    }
    void TearDown() override { mediaStop(); }
    // Ten seconds of quiet 8-bit mono: long enough never to end on its own during a test.
    std::string LongWave() { return folder.Write("long.wav", BuildWave(1, 8000, 8, std::vector<uint8_t>(80000, 128))); }
    TempFolder folder;
};

TEST_F(Sound, ReplayCutsTheSoundAndRestartsIt)
{
    ASSERT_EQ(soundLoad(2, LongWave()), 1);
    ASSERT_EQ(soundPlay(2), 1);
    ASSERT_EQ(soundPlay(2), 1);
    const SoundProbe p = soundProbe(2);
    EXPECT_EQ(p.starts, 2);
    EXPECT_EQ(p.cuts, 1);
    EXPECT_EQ(p.playing, 1);
    EXPECT_EQ(soundChannelsPlaying(), 1);  // never two copies at once
}

TEST_F(Sound, NumbersPlayOnTheirOwnChannels)
{
    ASSERT_EQ(soundLoad(0, LongWave()), 1);
    ASSERT_EQ(soundLoad(2, LongWave()), 1);
    soundPlay(0);
    soundPlay(2);
    EXPECT_EQ(soundChannelsPlaying(), 2);
    EXPECT_EQ(soundProbe(0).cuts, 0);
}

TEST_F(Sound, FormatsAreConvertedAtLoad)
{
    const std::vector<uint8_t> quiet16(4000, 0);
    EXPECT_EQ(soundLoad(1, folder.Write("a.wav", BuildWave(2, 44100, 16, quiet16))), 1);
    EXPECT_EQ(soundLoad(3, folder.Write("b.wav", BuildWave(1, 22050, 32, quiet16))), 1);
    EXPECT_GT(soundProbe(3).length, 0);
}

TEST_F(Sound, BrokenOrMissingFilesLeaveTheNumberEmpty)
{
    ASSERT_EQ(soundLoad(0, LongWave()), 1);
    auto noData = BuildWave(1, 8000, 8, {1, 2, 3});
    noData[36] = 'x';
    EXPECT_EQ(soundLoad(0, folder.Write("nodata.wav", noData)), 0);
    EXPECT_EQ(soundPlay(0), 0);  // the old sound was freed first
    EXPECT_EQ(soundLoad(1, (folder.path() / "missing.wav").string()), 0);
    EXPECT_EQ(soundLoad(1, folder.Write("bmp.wav", {'B', 'M', 0, 0})), 0);
    EXPECT_EQ(soundLoad(-1, LongWave()), 0);
    EXPECT_EQ(soundLoad(5000, LongWave()), 0);
    EXPECT_EQ(soundPlay(1), 0);
    EXPECT_EQ(soundPlay(-1), 0);
    EXPECT_EQ(soundPlay(99), 0);
}

// 64-bit floats are narrowed to 32 bits before SDL converts them: what lies beyond the float
// range is clamped to it and not-a-number becomes silence, as the same wave written with those
// 32-bit floats loads.
TEST_F(Sound, SixtyFourBitFloatsOutsideTheFloatRangeLoadAsTheirNearestFloats)
{
    const auto bytesOf = [](const auto& values) {
        std::vector<uint8_t> bytes(sizeof values);
        std::memcpy(bytes.data(), &values, sizeof values);
        return bytes;
    };
    const double wide[] = {std::nan(""), HUGE_VAL, -1e300, 0.5, 1e-300, -HUGE_VAL, 1e39};
    const float narrow[] = {0.0f, FLT_MAX, -FLT_MAX, 0.5f, 0.0f, -FLT_MAX, FLT_MAX};
    auto f64 = BuildWave(1, 44100, 64, bytesOf(wide));
    auto f32 = BuildWave(1, 44100, 32, bytesOf(narrow));
    PutU16(f64, 20, 3);
    PutU16(f32, 20, 3);
    ASSERT_EQ(soundLoad(1, folder.Write("f64.wav", f64)), 1);
    ASSERT_EQ(soundLoad(2, folder.Write("f32.wav", f32)), 1);
    EXPECT_FALSE(soundSamples(1).empty());
    EXPECT_EQ(soundSamples(1), soundSamples(2));
}

TEST_F(Sound, ConvertedSizeFollowsTheFrameCount)
{
    // 80000 frames at 8000 Hz become 441000 frames of 16-bit stereo at the mixer's 44100 Hz.
    ASSERT_EQ(soundLoad(2, LongWave()), 1);
    EXPECT_NEAR(static_cast<double>(soundProbe(2).length), 441000.0 * 4, 64 * 4);
}

// A short file at a low rate asks for hundreds of megabytes once resampled: refused before
// anything is allocated, and the number stays silent.
TEST_F(Sound, HostileRateIsRefusedBySize)
{
    struct Case {
        int channels, rate, bits;
        std::size_t bytes;
    };
    for (const Case c : {Case{1, 1000, 8, 2u << 20}, Case{1, 1000, 8, 3u << 20}, Case{8, 1000, 8, 1u << 20}}) {
        const auto name = folder.Write("hostile.wav", BuildWave(c.channels, c.rate, c.bits, std::vector<uint8_t>(c.bytes, 128)));
        EXPECT_EQ(soundLoad(0, name), 0) << c.bytes << " bytes at " << c.rate << " Hz";
        EXPECT_EQ(soundPlay(0), 0);
    }
    // A wave just inside the bound still loads: 16 MB of output are 95 s at 44100 Hz.
    EXPECT_EQ(soundLoad(0, folder.Write("long.wav", BuildWave(1, 1000, 8, std::vector<uint8_t>(90000, 128)))), 1);
}

#if defined(__SANITIZE_ADDRESS__)
#define KROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KROM_ASAN 1
#endif
#endif

// Bytes of address space the process holds now.
std::size_t AddressSpace()
{
    std::size_t pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%zu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// Under a memory limit that the conversion cannot fit into, the load fails with 0 and the
// game goes on; before, the uncaught allocation failure ended the process.
TEST_F(Sound, AllocationFailureFailsTheLoad)
{
#ifdef KROM_ASAN
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#else
    // A fresh process: memory freed by earlier tests would still be mapped and serve the load.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 1 MB of 8-bit mono at 44100 Hz becomes 4 MB; the limit leaves 3 MB.
    const auto name = folder.Write("big.wav", BuildWave(1, 44100, 8, std::vector<uint8_t>(1u << 20, 128)));
    const auto loadLimited = [&name] {
        const rlimit limit{AddressSpace() + (3u << 20), RLIM_INFINITY};
        setrlimit(RLIMIT_AS, &limit);
        const int32_t loaded = soundLoad(0, name);
        const int32_t played = soundPlay(0);
        std::_Exit(loaded == 0 && played == 0 ? 0 : 1);
    };
    EXPECT_EXIT(loadLimited(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(SoundWithoutStart, ReportsNothing)
{
    TempFolder folder;
    EXPECT_EQ(soundLoad(0, folder.Write("a.wav", BuildWave(1, 8000, 8, {1, 2}))), 0);
    EXPECT_EQ(soundPlay(0), 0);
}
}
