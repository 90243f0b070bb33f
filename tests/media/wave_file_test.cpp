/*
 * Checks ParseWave against files that BuildWave makes in memory. A well-formed file gives back its
 * format fields and sample bytes, and unrelated chunks are skipped together with their RIFF pad
 * byte. A data length longer than the file is cut to whole frames. Each broken case takes a
 * correct 16-bit mono file, spoils it in one respect, and expects no result. The spoilers write at
 * the offsets of the canonical 44-byte header: format chunk id at 12, its size at 16, format tag
 * 20, channels 22, rate 24, block align 32, bits 34, data id 36, data size 40.
 */
#include "media/wave_file.h"

#include "media_files.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
const std::vector<uint8_t> kSamples = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(Wave, ReadsFormatAndSamples)
{
    const auto file = BuildWave(2, 22050, 16, kSamples);
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format, 1);
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->sampleRate, 22050u);
    EXPECT_EQ(wave->bitsPerSample, 16);
    EXPECT_EQ(std::vector<uint8_t>(wave->samples.begin(), wave->samples.end()), kSamples);
}

TEST(Wave, WalksPastOtherChunksWithTheirPadding)
{
    // An odd-sized "LIST" chunk with its pad byte, then an empty "fact" chunk.
    const std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0,
                                        'f', 'a', 'c', 't', 0, 0, 0, 0};
    const auto file = BuildWave(1, 8000, 8, kSamples, extra);
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    // LIST declares 3 bytes, so a parser has to skip those 3 plus a pad byte to reach fact, then
    // skip fact's empty body; samples[0] being 1 shows that data was found at the right place.
    EXPECT_EQ(wave->samples.size(), kSamples.size());
    EXPECT_EQ(wave->samples[0], 1);
}

TEST(Wave, DataLongerThanTheFileKeepsWhatIsThereInWholeFrames)
{
    // At 16 bits and one channel a frame is 2 bytes. The data size at 40 is set to 0xFFFFFFFF, so
    // only the 5 bytes actually present can count, and 5 rounds down to 2 frames, which is 4
    // bytes.
    auto file = BuildWave(1, 8000, 16, {1, 2, 3, 4, 5});  // the fifth byte is half a frame
    PutU32(file, 40, 0xFFFFFFFF);
    const auto wave = ParseWave(file);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->samples.size(), 4u);
}

struct BrokenCase {
    const char* name;
    // PrintTo makes gtest show a failing case by its name rather than trying to print the
    // std::function.
    std::function<void(std::vector<uint8_t>&)> spoil;
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class BrokenWaves : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWaves, FailCleanly)
{
    std::vector<uint8_t> file = BuildWave(1, 8000, 16, kSamples);
    GetParam().spoil(file);
    EXPECT_FALSE(ParseWave(file));
}

// The last argument makes each instance's test name the case name, for example
// BrokenWaves.FailCleanly/empty.
INSTANTIATE_TEST_SUITE_P(
    , BrokenWaves,
    ::testing::Values(
        BrokenCase{"empty", [](auto& f) { f.clear(); }},
        BrokenCase{"notRiff", [](auto& f) { f[0] = 'X'; }},
        BrokenCase{"fmtNotAt12", [](auto& f) { f[12] = 'x'; }},
        BrokenCase{"cutInFormat", [](auto& f) { f.resize(30); }},
        BrokenCase{"formatSizePastEnd", [](auto& f) { PutU32(f, 16, 0xFFFFFFF0); }},
        BrokenCase{"formatSizeShort", [](auto& f) { PutU32(f, 16, 8); }},
        BrokenCase{"noDataChunk", [](auto& f) { f[36] = 'x'; }},
        BrokenCase{"noChunkAtAll", [](auto& f) { f.resize(36); }},
        BrokenCase{"chunkHeaderCut", [](auto& f) { f.resize(40); }},
        BrokenCase{"hugeChunkBeforeData",
                   [](auto& f) {
                       // The data chunk is renamed to an unknown id that claims 0xFFFFFFFF bytes,
                       // so skipping it would run past the end and no data chunk is left to find.
                       f[36] = 'j';
                       PutU32(f, 40, 0xFFFFFFFF);
                   }},
        BrokenCase{"noSamples", [](auto& f) { PutU32(f, 40, 0); }},
        BrokenCase{"compressed", [](auto& f) { PutU16(f, 20, 2); }},
        BrokenCase{"bits12", [](auto& f) { PutU16(f, 34, 12); }},
        BrokenCase{"float16", [](auto& f) { PutU16(f, 20, 3); }},
        BrokenCase{"float24", [](auto& f) { PutU16(f, 20, 3); PutU16(f, 34, 24); PutU16(f, 32, 3); }},
        BrokenCase{"integer64", [](auto& f) { PutU16(f, 34, 64); PutU16(f, 32, 8); }},
        BrokenCase{"noChannels", [](auto& f) { PutU16(f, 22, 0); }},
        BrokenCase{"blockAlignWrong", [](auto& f) { PutU16(f, 32, 7); }},
        BrokenCase{"rateZero", [](auto& f) { PutU32(f, 24, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });
}
