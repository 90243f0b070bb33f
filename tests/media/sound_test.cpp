#include "media/media.h"
#include "media/testing.h"

#include "media_files.h"

#include <gtest/gtest.h>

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

TEST(SoundWithoutStart, ReportsNothing)
{
    TempFolder folder;
    EXPECT_EQ(soundLoad(0, folder.Write("a.wav", BuildWave(1, 8000, 8, {1, 2}))), 0);
    EXPECT_EQ(soundPlay(0), 0);
}
}
