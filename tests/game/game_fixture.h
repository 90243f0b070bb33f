#pragma once
// A game under the dummy drivers in a fresh working folder with the fixture files, on a manual
// clock: time moves only with the frames' flips and the test's own advances.
#include "game/game_state.h"
#include "game/startup.h"
#include "game_files.h"
#include "media/media.h"
#include "media/testing.h"

#include <gtest/gtest.h>

class GameTest : public ::testing::Test {
protected:
    WorkFolder folder;

    void SetUp() override
    {
        WriteGameFiles(folder);
        clockUseManual(1000);
        ASSERT_NE(mediaStart(), 0);
        soundStart();
        ASSERT_NE(keyboardStart(), 0);
        ASSERT_NE(mouseStart(), 0);
        messageBoxesClear();
    }

    void TearDown() override
    {
        // A fire-lock timer still counting would write into the next test's state.
        DrainTimers();
        mediaStop();
        clockUseReal();
        game = GameState{};
        menuImages = MenuImages{};
        screenMode = 800600;
        gameStarted = 0;
        quitPanelOpen = 0;
    }

    // Opens the screen of a settings value and loads everything as start-up does, without the
    // name dialog and the start-up lock. Input is acquired, the mouse at (0, 0).
    void OpenGame(int32_t setting = 0)
    {
        const ScreenChoice choice = ScreenForSetting(setting);
        ASSERT_NE(screenOpen(choice.width, choice.height, 32, "Vollbild"), 0);
        screenMode = choice.screenMode;
        LoadGameMedia();
        SetStartValues();
        game.enemySpeed = choice.enemySpeed;
        mouseRead();
        keyboardRead();
    }

    // Ends every fire-lock timer: the longest lasts 4 periods.
    static void DrainTimers()
    {
        for (int i = 0; i < 5; ++i) clockAdvance(500);
    }

    // Motion that brings the pointer to (x, y) at the next mouse reading.
    static void MoveMouseTo(int32_t x, int32_t y) { inputInjectMouseMotion(x - mouseX(), y - mouseY()); }
    static void HoldLeftButton(bool down) { inputInjectMouseButton(1, down ? 1 : 0); }

    static uint32_t Pixel(int32_t x, int32_t y)
    {
        const PixelView v = screenSurface();
        return v.pixels[static_cast<std::size_t>(y) * v.pitch + x];
    }
    static uint32_t Rgb(uint32_t rgb) { return pixelOfColor(static_cast<int32_t>(
        ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16))); }
    static void ClearScreen()
    {
        const PixelView v = screenSurface();
        std::fill(v.pixels, v.pixels + static_cast<std::size_t>(v.pitch) * v.height, 0u);
    }
};
