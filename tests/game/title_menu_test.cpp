#include "game/exit_game.h"
#include "game/title_menu.h"
#include "game_fixture.h"

namespace {
using namespace fixture;

TEST(MenuButtonPlaces, FollowTheScreenSize)
{
    struct Case {
        int32_t width, height, columnX, startY, hostY, joinY;
    };
    const Case cases[] = {
        {800, 600, 240, 300, 380, 460},
        {1024, 768, 324, 418, 498, 578},
        {1680, 1050, 560, 550, 630, 710},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const ButtonPlaces p = MenuButtonPlaces(c.width, c.height);
        EXPECT_EQ(p.columnX, c.columnX);
        EXPECT_EQ(p.startY, c.startY);
        EXPECT_EQ(p.hostY, c.hostY);
        EXPECT_EQ(p.joinY, c.joinY);
    }
}

class TitleMenuTest : public GameTest {
protected:
    // One title frame with the pointer moved to (x, y) and the left button as given.
    TitleStep FrameAt(int32_t x, int32_t y, bool held)
    {
        MoveMouseTo(x, y);
        HoldLeftButton(held);
        return TitleFrame();
    }
};

TEST_F(TitleMenuTest, StretchedBackgroundButtonsAndPointer)
{
    OpenGame(1);
    EXPECT_EQ(FrameAt(100, 100, false), TitleStep::Continue);
    // The 2 x 2 background covers the 1024 x 768 screen in quarters.
    EXPECT_EQ(Pixel(5, 5), Rgb(kMenuBackground[0]));
    EXPECT_EQ(Pixel(1000, 10), Rgb(kMenuBackground[1]));
    EXPECT_EQ(Pixel(10, 700), Rgb(kMenuBackground[2]));
    EXPECT_EQ(Pixel(1023, 767), Rgb(kMenuBackground[3]));
    EXPECT_EQ(Pixel(324, 418), Rgb(kStart));
    EXPECT_EQ(Pixel(324, 498), Rgb(kHost));
    EXPECT_EQ(Pixel(423, 617), Rgb(kJoin));
    EXPECT_EQ(Pixel(101, 101), Rgb(kPointer));
    EXPECT_EQ(gameStarted, 0);
}

TEST_F(TitleMenuTest, StartButtonHoverThenPress)
{
    OpenGame(0);
    // The whole pointer counts: its right edge reaches the button while its corner is left of it.
    EXPECT_EQ(FrameAt(240 - kPointerSize + 1, 310, false), TitleStep::Continue);
    EXPECT_EQ(Pixel(300, 320), Rgb(kStartShine));
    EXPECT_EQ(Pixel(240, 310), Rgb(kPointer));  // drawn again over the shine
    EXPECT_EQ(FrameAt(240 - kPointerSize, 310, true), TitleStep::Continue);
    EXPECT_EQ(Pixel(300, 320), Rgb(kStart));

    EXPECT_EQ(FrameAt(300, 320, true), TitleStep::StartRound);
    EXPECT_EQ(Pixel(300, 320), Rgb(kStartPushed));  // covers the pointer
    EXPECT_EQ(gameStarted, 1);
}

TEST_F(TitleMenuTest, HostAndJoinOnlyShowTheirImages)
{
    OpenGame(0);
    EXPECT_EQ(FrameAt(250, 390, true), TitleStep::Continue);
    EXPECT_EQ(Pixel(300, 400), Rgb(kHostPushed));
    EXPECT_EQ(FrameAt(250, 470, false), TitleStep::Continue);
    EXPECT_EQ(Pixel(300, 480), Rgb(kJoinShine));
    EXPECT_EQ(Pixel(300, 400), Rgb(kHost));
    EXPECT_EQ(FrameAt(250, 470, true), TitleStep::Continue);
    EXPECT_EQ(Pixel(300, 480), Rgb(kJoinPushed));
    EXPECT_EQ(gameStarted, 0);
    EXPECT_EQ(quitPanelOpen, 0);
}

TEST_F(TitleMenuTest, EscapeEndsTheMenuAfterTheFrame)
{
    OpenGame(0);
    inputInjectKey(kKeyEscape, 1);
    EXPECT_EQ(TitleFrame(), TitleStep::Exit);
}

TEST_F(TitleMenuTest, OffButtonIsOutOfReachOnTheSmallerScreens)
{
    OpenGame(0);
    EXPECT_EQ(FrameAt(5000, 5, true), TitleStep::Continue);
    EXPECT_EQ(mouseX(), 799);
    EXPECT_EQ(quitPanelOpen, 0);
}

TEST_F(TitleMenuTest, QuitPanelReturnAndConfirm)
{
    OpenGame(2);
    EXPECT_EQ(FrameAt(1600, 10, false), TitleStep::Continue);
    EXPECT_EQ(Pixel(1650, 30), Rgb(kOffShine));
    EXPECT_EQ(quitPanelOpen, 0);

    EXPECT_EQ(FrameAt(1600, 10, true), TitleStep::Continue);
    EXPECT_EQ(quitPanelOpen, 1);
    // The panel over the background at its own size, in the same frame.
    EXPECT_EQ(Pixel(1, 1), Rgb(kMenuBackground[3]));
    EXPECT_EQ(Pixel(2, 2), Rgb(kMenuBackground[0]));  // the stretched one around it
    EXPECT_EQ(Pixel(660, 510), Rgb(kQuitPanel));
    EXPECT_EQ(Pixel(730, 600), Rgb(kQuitConfirm));
    EXPECT_EQ(Pixel(890, 600), Rgb(kReturn));

    EXPECT_EQ(FrameAt(890, 590, false), TitleStep::Continue);
    EXPECT_EQ(quitPanelOpen, 1);
    EXPECT_EQ(FrameAt(890, 590, true), TitleStep::Continue);
    EXPECT_EQ(quitPanelOpen, 0);

    EXPECT_EQ(FrameAt(1600, 10, true), TitleStep::Continue);
    EXPECT_EQ(FrameAt(730, 590, true), TitleStep::Exit);
}

// The panel is drawn with its black key like its two buttons: a rounded panel whose corners
// are black shows the menu there, not black squares.
TEST_F(TitleMenuTest, QuitPanelCornersShowTheMenuBehind)
{
    std::vector<uint32_t> panel(300 * 150, kQuitPanel);
    for (int32_t y = 0; y < 150; ++y)
        for (int32_t x = 0; x < 300; ++x)
            if ((x < 10 || x >= 290) && (y < 10 || y >= 140)) panel[static_cast<std::size_t>(y) * 300 + x] = 0;
    folder.Write("files/schlie\xC3\x9f"
                 "en.bmp",
                 BuildBitmap(300, 150, 24, panel));
    OpenGame(2);
    FrameAt(1600, 10, true);
    ASSERT_EQ(quitPanelOpen, 1);
    EXPECT_EQ(Pixel(650, 500), Rgb(kMenuBackground[0]));
    EXPECT_EQ(Pixel(949, 649), Rgb(kMenuBackground[3]));  // the stretched one: lower right quarter
    EXPECT_EQ(Pixel(660, 500), Rgb(kQuitPanel));
    EXPECT_EQ(Pixel(650, 510), Rgb(kQuitPanel));
}

TEST_F(TitleMenuTest, StartButtonStillWorksUnderTheQuitPanel)
{
    OpenGame(2);
    FrameAt(1600, 10, true);
    ASSERT_EQ(quitPanelOpen, 1);
    EXPECT_EQ(FrameAt(570, 560, true), TitleStep::StartRound);
}

using TitleLoopDeathTest = TitleMenuTest;

TEST_F(TitleLoopDeathTest, EscapeEndsTheProgramWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            OpenGame(0);
            inputInjectKey(kKeyEscape, 1);
            TitleLoop();
        },
        ::testing::ExitedWithCode(0), "");
}
}
