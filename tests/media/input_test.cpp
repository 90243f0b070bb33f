#include "screen_fixture.h"

#include "media/scancode_map.h"

namespace {
constexpr int32_t kEscape = 0x01;
constexpr int32_t kU = 0x16;

class Input : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NE(keyboardStart(), 0);
        ASSERT_NE(mouseStart(), 0);
        // The first read takes the mouse; motion from before that is not ours.
        mouseRead();
    }
};

TEST_F(Input, KeyHeldValues)
{
    EXPECT_EQ(keyHeld(kEscape), 0);  // not acquired before the first read
    inputInjectKey(kEscape, 1);
    ASSERT_EQ(keyboardRead(), 1);
    EXPECT_EQ(keyHeld(kEscape), 128);
    EXPECT_EQ(keyHeld(-1), 1);
    EXPECT_EQ(keyHeld(kU), 0);
    EXPECT_EQ(keyHeld(255), 0);
    EXPECT_EQ(keyHeld(256), 0);
    EXPECT_EQ(keyHeld(-2), 0);
    inputInjectKey(kEscape, 0);
    inputInjectKey(0xC8, 1);  // Up, an extended key
    keyboardRead();
    EXPECT_EQ(keyHeld(kEscape), 0);
    EXPECT_EQ(keyHeld(0xC8), 128);
    inputInjectKey(0xC8, 0);
    keyboardRead();
    EXPECT_EQ(keyHeld(-1), 0);
}

TEST_F(Input, KeysAreDroppedWithTheFocus)
{
    inputInjectKey(kU, 1);
    keyboardRead();
    EXPECT_EQ(keyHeld(kU), 128);
    inputInjectFocus(0);
    EXPECT_EQ(keyboardRead(), 0);
    EXPECT_EQ(keyHeld(kU), 0);
    inputInjectFocus(1);
    EXPECT_EQ(keyboardRead(), 1);
    EXPECT_EQ(keyHeld(kU), 0);  // its release was never seen; it counts from its next press
}

TEST_F(Input, MouseClampKeepsNoOvershoot)
{
    inputInjectMouseMotion(-5000, 30);
    mouseRead();
    EXPECT_EQ(mouseX(), 0);
    EXPECT_EQ(mouseY(), 30);
    inputInjectMouseMotion(7, 0);
    mouseRead();
    EXPECT_EQ(mouseX(), 7);
    inputInjectMouseMotion(3000, 3000);
    inputInjectMouseMotion(3000, 3000);
    mouseRead();
    EXPECT_EQ(mouseX(), 799);
    EXPECT_EQ(mouseY(), 599);
    inputInjectMouseMotion(-1, -1);
    mouseRead();
    EXPECT_EQ(mouseX(), 798);
    EXPECT_EQ(mouseY(), 598);
}

TEST_F(Input, MouseButtons)
{
    inputInjectMouseButton(1, 1);
    inputInjectMouseButton(3, 1);
    mouseRead();
    EXPECT_EQ(mouseButton(1), 1);
    EXPECT_EQ(mouseButton(2), 0);
    EXPECT_EQ(mouseButton(3), 1);
    EXPECT_EQ(mouseButton(4), 0);
    inputInjectMouseButton(1, 0);
    mouseRead();
    EXPECT_EQ(mouseButton(1), 0);
}

TEST_F(Input, AClickShorterThanAFrameIsHeldForOneRead)
{
    inputInjectMouseButton(1, 1);
    inputInjectMouseButton(1, 0);
    mouseRead();
    EXPECT_EQ(mouseButton(1), 1);
    mouseRead();
    EXPECT_EQ(mouseButton(1), 0);
}

// A touch places the pointer where it lands (the screen is 800 x 600) and holds the left button
// until it lifts; a tap within one frame presses for one read; a second finger does nothing.
TEST_F(Input, TouchPlacesThePointerAndHoldsTheButton)
{
    inputInjectMouseMotion(10, 10);
    mouseRead();
    inputInjectTouch(1, 0.5f, 0.25f);
    mouseRead();
    EXPECT_EQ(mouseX(), 400);
    EXPECT_EQ(mouseY(), 150);
    EXPECT_EQ(mouseButton(1), 1);
    inputInjectTouch(1, 0.9f, 0.9f, 2);
    inputInjectTouch(0, 0.25f, 0.5f);
    mouseRead();
    EXPECT_EQ(mouseX(), 200);
    EXPECT_EQ(mouseY(), 300);
    EXPECT_EQ(mouseButton(1), 1);
    inputInjectTouch(-1, 0.25f, 0.5f);
    mouseRead();
    EXPECT_EQ(mouseButton(1), 0);

    inputInjectTouch(1, 0.75f, 0.5f);
    inputInjectTouch(-1, 0.75f, 0.5f);
    mouseRead();
    EXPECT_EQ(mouseX(), 600);
    EXPECT_EQ(mouseButton(1), 1);
    mouseRead();
    EXPECT_EQ(mouseButton(1), 0);
    EXPECT_EQ(mouseX(), 600);
}

TEST_F(Input, FocusReleasesTheMouseAndKeepsItsPlace)
{
    inputInjectMouseMotion(120, 80);
    inputInjectMouseButton(1, 1);
    mouseRead();
    inputInjectFocus(0);
    inputInjectMouseMotion(50, 50);  // motion elsewhere is not ours
    EXPECT_EQ(mouseRead(), 0);
    EXPECT_EQ(mouseX(), 120);
    EXPECT_EQ(mouseY(), 80);
    inputInjectFocus(1);
    screenFlip();
    EXPECT_EQ(mouseRead(), 1);  // takes the mouse again
    inputInjectMouseMotion(1, 2);
    EXPECT_EQ(mouseRead(), 1);
    EXPECT_EQ(mouseX(), 121);
    EXPECT_EQ(mouseY(), 82);
    EXPECT_EQ(mouseButton(1), 0);  // a button let go while away does not stay held
}

TEST(ScanCodes, EveryMappedKeyRoundTrips)
{
    for (int code = 1; code < 256; ++code) {
        const SDL_Scancode sdl = SdlFromSetOne(static_cast<uint8_t>(code));
        if (sdl == SDL_SCANCODE_UNKNOWN) continue;
        EXPECT_EQ(SetOneFromSdl(sdl), code);
    }
    EXPECT_EQ(SetOneFromSdl(SDL_SCANCODE_ESCAPE), 0x01);
    EXPECT_EQ(SetOneFromSdl(SDL_SCANCODE_U), 0x16);
    EXPECT_EQ(SetOneFromSdl(SDL_SCANCODE_RCTRL), 0x9D);
    EXPECT_EQ(SetOneFromSdl(static_cast<SDL_Scancode>(-1)), 0);
}

TEST(InputWithoutStart, ReportsNothing)
{
    EXPECT_EQ(keyboardStart(), 0);
    EXPECT_EQ(keyboardRead(), 0);
    EXPECT_EQ(mouseStart(), 0);
    EXPECT_EQ(mouseRead(), 0);
    EXPECT_EQ(keyHeld(-1), 0);
}
}
