/*
 * Checks how the media layer opens, replaces and closes the screen, how paced flips advance a
 * manual clock, and that close requests leave the screen open; every test starts the media layer
 * and stops it afterwards.
 */
#include "media/clock.h"
#include "media/media.h"
#include "media/testing.h"

#include <gtest/gtest.h>

namespace {
class Screen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(mediaStart(), 0); }
    void TearDown() override
    {
        // Goes back to the real clock before stopping, since a test may leave the manual clock in
        // use.
        clockUseReal();
        mediaStop();
    }
};

TEST_F(Screen, OpensOnlyThirtyTwoBitScreensOfSaneSize)
{
    EXPECT_EQ(screenOpen(800, 600, 16, "Vollbild"), 0);
    EXPECT_EQ(screenOpen(0, 600, 32, "Vollbild"), 0);
    EXPECT_EQ(screenOpen(800, -1, 32, "Vollbild"), 0);
    EXPECT_EQ(screenOpen(100000, 600, 32, "Vollbild"), 0);
    // After four refused opens no screen exists, so the surface view has no pixels.
    EXPECT_EQ(screenSurface().pixels, nullptr);
    ASSERT_NE(screenOpen(1680, 1050, 32, "Vollbild"), 0);
    EXPECT_EQ(screenWidth(), 1680);
    EXPECT_EQ(screenHeight(), 1050);
    EXPECT_EQ(screenActive(), 1);
    // Opening again closes the first screen.
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    EXPECT_EQ(screenSurface().width, 800);
    screenClose();
    EXPECT_EQ(screenActive(), 0);
    EXPECT_EQ(screenWidth(), 0);
    EXPECT_EQ(screenSurface().pixels, nullptr);
}

TEST_F(Screen, PacedFlipsMoveADrivenClockBySixtiethsOfASecond)
{
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    clockUseManual(0);
    for (int i = 0; i < 60; ++i) screenFlip();
    // Sixty paced flips at a sixtieth of a second each make exactly 1000 ms; three more make 63 ×
    // 1000 / 60 = 1050.
    EXPECT_EQ(tickCount(), 1000u);
    // The pace holds while the window is inactive too.
    inputInjectFocus(0);
    for (int i = 0; i < 3; ++i) screenFlip();
    EXPECT_EQ(screenActive(), 0);
    EXPECT_EQ(tickCount(), 1050u);
}

TEST_F(Screen, CloseRequestsAreIgnored)
{
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    // Pacing is off, so the flip returns at once instead of waiting for its slot.
    screenSetPacing(0);
    inputInjectCloseRequest();
    screenFlip();
    EXPECT_EQ(screenActive(), 1);
    EXPECT_NE(screenSurface().pixels, nullptr);
}
}
