#include "game/exit_game.h"
#include "game/hud.h"
#include "game/round.h"
#include "game_fixture.h"

namespace {
using namespace fixture;

TEST(Hud, TextsPlacesAndColours)
{
    GameState state;
    state.score = 4321;
    state.level = 1;
    state.kills = 12;
    state.lives = 0;
    state.ammo = 3;
    state.weaponLevel = 2;
    state.upgradeCost = 3000;
    const int32_t white = colorRgb(255, 255, 255), yellow = colorRgb(255, 255, 0);

    struct Line {
        int32_t x, y;
        const char* text;
        int32_t back;
    };
    const std::vector<Line> levelOne = {
        {10, 30, "LEVEL: 1", white},         {10, 50, "KILLS: 12", white},
        {10, 70, "LIFES: 0", white},         {100, 30, "AMMO: 3", white},
        {100, 50, "WEAPON'S-LEVEL: 2", white}, {390, 10, "UPGRADE COST: 3000", white},
        {390, 30, "PRESS 'U' TO UPDATE YOUR WEAPON", yellow},
    };
    const auto check = [](const std::vector<HudText>& got, const std::vector<Line>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].text);
            EXPECT_EQ(got[i].x, want[i].x);
            EXPECT_EQ(got[i].y, want[i].y);
            EXPECT_EQ(got[i].text, want[i].text);
            EXPECT_EQ(got[i].backColor, want[i].back);
        }
    };
    check(HudTexts(state), levelOne);  // no score before level 2

    state.level = 2;
    state.lives = -1;
    std::vector<Line> levelTwo = levelOne;
    levelTwo.insert(levelTwo.begin(), {10, 10, "SCORE: 4321", white});
    levelTwo[1].text = "LEVEL: 2";
    levelTwo[3].text = "LIFES: -1";
    check(HudTexts(state), levelTwo);
}

class RoundTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        OpenGame(0);
        RoundBegin();
    }
    static RoundStep FrameAt(int32_t x, int32_t y, bool held)
    {
        MoveMouseTo(x, y);
        HoldLeftButton(held);
        return RoundFrame();
    }
};

TEST_F(RoundTest, RoundStartValues)
{
    game.kills = 9;
    game.ammo = 2;
    game.upgradeCost = 7000;
    RoundBegin();
    EXPECT_EQ(game.kills, 0);
    EXPECT_EQ(game.ammo, 7);
    EXPECT_EQ(game.upgradeCost, 2000);
}

TEST_F(RoundTest, BackgroundHudAndCrosshairEveryFrame)
{
    ASSERT_EQ(FrameAt(400, 300, false), RoundStep::Continue);
    EXPECT_EQ(Pixel(99, 99), Rgb(kBackground));
    EXPECT_EQ(Pixel(385, 285), Rgb(kCrosshair));  // 15 up and left of the mouse
    EXPECT_EQ(Pixel(400, 300), Rgb(0xFF0000));    // the red dot in its transparent middle
    EXPECT_EQ(Pixel(396, 296), Pixel(700, 500));  // the ground shows through the white middle
    // "LEVEL: " in red on white at (10, 30): its box starts white, its letters are red.
    EXPECT_EQ(Pixel(10, 30), Rgb(0xFFFFFF));
    bool red = false;
    for (int32_t x = 10; x < 40 && !red; ++x)
        for (int32_t y = 30; y < 45 && !red; ++y) red = Pixel(x, y) == Rgb(0xFF0000);
    EXPECT_TRUE(red);
    EXPECT_EQ(Pixel(390, 30), Rgb(0xFFFF00));  // the upgrade hint on yellow
}

TEST_F(RoundTest, FirstGroupOnTheHundredAndSecondFrame)
{
    for (int frame = 1; frame <= 101; ++frame) ASSERT_EQ(FrameAt(0, 0, false), RoundStep::Continue);
    EXPECT_TRUE(game.enemies.empty());
    FrameAt(0, 0, false);
    ASSERT_EQ(game.enemies.size(), 3u);
    EXPECT_EQ(game.spawnCountdown, 500);
    for (const Enemy& e : game.enemies) EXPECT_EQ(e.speed, 1);
}

TEST_F(RoundTest, AnEnemyReachesTheCampAfterItsLastMove)
{
    game.spawnCountdown = 1 << 30;
    game.enemies.push_back({-250, 300, 1, 0, 100});
    int frames = 0;
    while (!game.enemies.empty() && frames < 2000) {
        FrameAt(0, 0, false);
        ++frames;
    }
    // Removed by the camp test of the frame after its 1051st move (x = 801).
    EXPECT_EQ(frames, 1052);
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(game.kills, 0);
}

TEST_F(RoundTest, SixthEnemyAtTheCampEndsTheGame)
{
    game.spawnCountdown = 1 << 30;
    for (int i = 0; i < 6; ++i) game.enemies.push_back({801, 300, 1, 0, 100});
    EXPECT_EQ(FrameAt(0, 0, false), RoundStep::GameOver);
    EXPECT_EQ(game.lives, -1);
}

TEST_F(RoundTest, EscapeEndsTheRoundAfterTheFlip)
{
    inputInjectKey(kKeyEscape, 1);
    EXPECT_EQ(FrameAt(0, 0, false), RoundStep::Exit);
}

using RoundDeathTest = RoundTest;

TEST_F(RoundDeathTest, GameOverEndsTheProgramWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            game.lives = 0;
            game.enemies.push_back({801, 300, 1, 0, 100});
            RunRound();
        },
        ::testing::ExitedWithCode(0), "");
}
}
