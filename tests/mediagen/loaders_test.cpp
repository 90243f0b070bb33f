// The generated files through the game's own media layer, the way start-up loads them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "expected_files.h"
#include "generated_files.h"
#include "media/media.h"

namespace {

class MediaLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // headless unless the caller chose a driver: no window appears and no sound is heard
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_NE(mediaStart(), 0);
    }
    void TearDown() override { mediaStop(); }
    // The layer takes the system's Windows-1252 name; the folder prefix is plain ASCII.
    static std::string Name(const std::string& systemName) { return GeneratedGameFolder().string() + "/" + systemName; }
};

TEST_F(MediaLayer, LoadsEveryImageAtItsSize)
{
    for (const ExpectedImage& e : ExpectedImages()) {
        SCOPED_TRACE(e.name);
        const Pixels p = ReadBmp(FileIn(GeneratedGameFolder(), e.name));
        const int32_t sprite = spriteLoad(-1, Name(e.name), 0);
        ASSERT_NE(sprite, 0);
        EXPECT_EQ(spriteWidth(sprite), p.w);
        EXPECT_EQ(spriteHeight(sprite), p.h);
    }
}

TEST_F(MediaLayer, LoadsBothSounds)
{
    ASSERT_NE(soundStart(), 0);
    int32_t number = 0;
    for (const std::string& name : ExpectedSounds()) EXPECT_NE(soundLoad(number++, Name(name)), 0) << name;
}

}  // namespace
