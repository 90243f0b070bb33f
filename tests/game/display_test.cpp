// Start-up on a real X display (a private Xvfb), with keys held through the X server as a
// player holds them: the path where key events alone cannot tell that a key is down.
#include "game/game_state.h"
#include "game/startup.h"
#include "game_files.h"
#include "media/media.h"
#include "media/testing.h"
#include "x_display.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {
XDisplay* display = nullptr;

class OnXDisplay : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(display->name().empty()) << "Xvfb could not be started"; }
    void TearDown() override
    {
        mediaStop();
        game = GameState{};
        menuImages = MenuImages{};
    }
};

// Escape goes down while the name dialog is open and stays down: the dialog closes on the
// press, and the screen window opens with the key already down and gets no event for it.
TEST_F(OnXDisplay, EscapeHeldFromTheDialogOnEndsStartUpBeforeAnyImage)
{
    WorkFolder folder;
    WriteGameFiles(folder);
    WriteSettings(folder, "1");
    const HeldKey escape(*display, "Escape", "Playername");
    EXPECT_EQ(StartUp(), 0);
    ASSERT_TRUE(escape.Down());
    EXPECT_EQ(game.playerName, "");
    EXPECT_EQ(screenWidth(), 1024);
    for (int32_t image : {game.enemyImage, game.backgroundImage, game.crosshairImage, menuImages.menuBackground,
                          menuImages.pointer})
        EXPECT_EQ(image, 0);
    EXPECT_EQ(soundPlay(kHitSound), 0);
}

// The layer alone: the first reading after the screen opens shows the held key, and only it.
TEST_F(OnXDisplay, FirstReadingAfterTheScreenOpensShowsHeldKeys)
{
    ASSERT_NE(mediaStart(), 0);
    ASSERT_NE(keyboardStart(), 0);
    {
        const HeldKey u(*display, "u");
        ASSERT_TRUE(u.Down());
        ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
        ASSERT_NE(keyboardRead(), 0);
        EXPECT_EQ(keyHeld(0x16), 128);
        EXPECT_EQ(keyHeld(0x01), 0);
        screenClose();
    }
    // Released: a screen opened now sees no key.
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    ASSERT_NE(keyboardRead(), 0);
    EXPECT_EQ(keyHeld(-1), 0);
}
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as the build does) needs no server.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    XDisplay server;
    display = &server;
    setenv("DISPLAY", server.name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Software drawing: the key path does not depend on it, and OpenGL's driver would be unloaded
    // at each SDL_Quit with allocations the leak checker then cannot tell from the test's own.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    return RUN_ALL_TESTS();
}
