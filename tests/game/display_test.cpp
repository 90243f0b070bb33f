// Start-up on a real X display (a private Xvfb), with keys held through the X server as a
// player holds them: the path where key events alone cannot tell that a key is down.
#include "game/game_state.h"
#include "game/startup.h"
#include "game_files.h"
#include "media/media.h"
#include "media/testing.h"
#include "x_display.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
// After the rest: its macros (None, Status) would clash with their names.
#include <X11/Xlib.h>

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

namespace {
// Top-level windows that the X server made and took down while they were watched.
class WindowWatch {
public:
    WindowWatch() : display_(XOpenDisplay(::display->name().c_str()))
    {
        if (display_ != nullptr) XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        if (display_ != nullptr) XSync(display_, False);
    }
    ~WindowWatch()
    {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;
    bool Watching() const { return display_ != nullptr; }
    // Takes the events that arrived so far.
    void Take()
    {
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            made += event.type == CreateNotify ? 1 : 0;
            mapped += event.type == MapNotify ? 1 : 0;
            destroyed += event.type == DestroyNotify ? 1 : 0;
        }
    }
    int made = 0, mapped = 0, destroyed = 0;

private:
    Display* display_;
};

bool Mapped(const char* part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// The default 800 x 600 screen on a larger desktop without a display card: the window is made
// once (no replacing it, which a player sees as a flash), shown through its surface, and
// OpenGL is never loaded to find that out (on Mesa's llvmpipe it would stay mapped with libLLVM).
TEST_F(OnXDisplay, ScaledScreenOpensOneWindowWithoutLoadingOpenGl)
{
    // SDL left to choose its renderer, as a player's game does.
    const std::string asked = std::getenv("SDL_RENDER_DRIVER") != nullptr ? std::getenv("SDL_RENDER_DRIVER") : "";
    unsetenv("SDL_RENDER_DRIVER");
    ASSERT_NE(mediaStart(), 0);
    WindowWatch watch;
    ASSERT_TRUE(watch.Watching());
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    for (int frame = 0; frame < 10; ++frame) screenFlip();
    watch.Take();
    EXPECT_EQ(watch.made, 1);
    EXPECT_EQ(watch.mapped, 1);
    EXPECT_EQ(watch.destroyed, 0);
    EXPECT_EQ(screenPresentPath(), 0);
    for (const char* library : {"libGL", "libEGL", "libLLVM", "_dri.so"}) EXPECT_FALSE(Mapped(library)) << library;
    screenClose();
    watch.Take();
    EXPECT_EQ(watch.destroyed, 1);
    if (!asked.empty()) setenv("SDL_RENDER_DRIVER", asked.c_str(), 1);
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
