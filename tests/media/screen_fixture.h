#pragma once
// An open 800 x 600 screen under the dummy drivers, without frame pacing, torn down per test.
#include "media/media.h"
#include "media/testing.h"

#include <gtest/gtest.h>

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(mediaStart(), 0);
        ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
        screenSetPacing(0);
    }
    void TearDown() override { mediaStop(); }

    static uint32_t Pixel(int x, int y)
    {
        const PixelView v = screenSurface();
        return v.pixels[static_cast<std::size_t>(y) * v.pitch + x];
    }
    static void Clear(uint32_t pixel)
    {
        const PixelView v = screenSurface();
        std::fill(v.pixels, v.pixels + static_cast<std::size_t>(v.pitch) * v.height, pixel);
    }
};
