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
        {10, 30, "LEVEL: 1", white},
        {10, 50, "KILLS: 12", white},
        {10, 70, "LIFES: 0", white},
        {100, 30, "AMMO: 3", white},
        {100, 50, "WEAPON'S-LEVEL: 2", white},
        {390, 10, "UPGRADE COST: 3000", white},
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
    // The pixels of the HUD's "KILLS: " line, 90 x 14 from (10, 50).
    static std::vector<uint32_t> KillsLine()
    {
        std::vector<uint32_t> pixels;
        for (int32_t y = 50; y < 64; ++y)
            for (int32_t x = 10; x < 100; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    }
    // The same place with the text drawn over it as the HUD draws its lines, red on white.
    static std::vector<uint32_t> KillsLineReading(std::string_view text)
    {
        drawStart(screenDrawingOutput());
        drawFrontColor(colorRgb(255, 0, 0));
        drawBackColor(colorRgb(255, 255, 255));
        drawText(10, 50, text);
        drawStop();
        return KillsLine();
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

// Upgrades are bought in the round only in frames where U is held.
TEST_F(RoundTest, UpgradeOnlyWhileUIsHeld)
{
    game.spawnCountdown = 1 << 30;
    game.level = 2;
    game.score = 5000;
    FrameAt(0, 0, false);
    EXPECT_EQ(game.weaponLevel, 1);
    inputInjectKey(kKeyU, 1);
    FrameAt(0, 0, false);
    EXPECT_EQ(game.weaponLevel, 2);
    EXPECT_EQ(game.score, 3000);
    EXPECT_EQ(game.upgradeCost, 3000);
    EXPECT_EQ(game.shotDamage, 55);
    FrameAt(0, 0, false);  // still held: the next one, for the cost now in force
    EXPECT_EQ(game.weaponLevel, 3);
    EXPECT_EQ(game.score, 0);
    inputInjectKey(kKeyU, 0);
    game.score = 9000;
    FrameAt(0, 0, false);
    EXPECT_EQ(game.weaponLevel, 3);
}

// The shot is tested against the enemy where it has just moved to, one pixel further right.
TEST_F(RoundTest, ShotMeetsTheEnemyAfterItsMove)
{
    game.spawnCountdown = 1 << 30;
    struct Case {
        const char* name;
        int32_t mouseX;
        int32_t hitPoints;
    };
    // The enemy moves from x = 300 to 301; the crosshair's rectangle starts at the mouse.
    const Case cases[] = {
        {"touches the old place only", 300 - kCrosshairSize, 100},
        {"overlaps the new place only", 300 + kEnemyWidth, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrainTimers();
        game.ammo = 7;
        game.enemies = {{300, 300, 1, 0, 100}};
        FrameAt(c.mouseX, 300, true);
        ASSERT_EQ(game.enemies.size(), 1u);
        EXPECT_EQ(game.enemies[0].x, 301);
        EXPECT_EQ(game.enemies[0].hitPoints, c.hitPoints);
    }
}

// Enemies are drawn, and the crosshair and red dot again over them.
TEST_F(RoundTest, EnemiesAreDrawnUnderTheCrosshair)
{
    game.spawnCountdown = 1 << 30;
    game.enemies = {{300, 300, 0, 0, 100}};
    FrameAt(320, 330, false);  // the crosshair drawn from (305, 315), inside the enemy
    EXPECT_EQ(Pixel(301, 301), Rgb(kSoldier));
    EXPECT_EQ(Pixel(338, 358), Rgb(kSoldier));
    EXPECT_EQ(Pixel(306, 316), Rgb(kCrosshair));  // the ring over the enemy
    EXPECT_EQ(Pixel(320, 330), Rgb(0xFF0000));    // the dot in the crosshair's open middle
    EXPECT_EQ(Pixel(316, 326), Rgb(kSoldier));    // the enemy shows through that middle
}

// The hit points of each enemy in green on the white text box, its corner at (x + 5, y - 20).
TEST_F(RoundTest, HitPointLabelsAboveTheEnemies)
{
    game.spawnCountdown = 1 << 30;
    game.enemies = {{300, 300, 1, 0, 100}, {500, 200, 1, 0, -5}};
    FrameAt(0, 599, false);
    for (const auto& [x, y] : {std::pair{300, 300}, std::pair{500, 200}}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(Pixel(x + 5, y - 20), Rgb(0xFFFFFF));
        EXPECT_NE(Pixel(x + 4, y - 20), Rgb(0xFFFFFF));
        EXPECT_NE(Pixel(x + 5, y - 21), Rgb(0xFFFFFF));
        bool green = false;
        for (int32_t gx = x + 5; gx < x + 40 && !green; ++gx)
            for (int32_t gy = y - 20; gy < y - 5 && !green; ++gy) green = Pixel(gx, gy) == Rgb(0x00FF00);
        EXPECT_TRUE(green);
    }
    // The one at -5 hit points is labelled in its last frame, then removed without being drawn.
    EXPECT_NE(Pixel(501, 201), Rgb(kSoldier));
    EXPECT_EQ(Pixel(302, 301), Rgb(kSoldier));
    EXPECT_EQ(game.enemies.size(), 1u);
}

// The HUD of a frame shows the values from before its kills and level advance.
TEST_F(RoundTest, HudShowsTheValuesFromTheStartOfTheFrame)
{
    game.spawnCountdown = 1 << 30;
    game.levelProgress = 2400;
    game.enemies = {{300, 300, 1, 0, 0}};
    FrameAt(600, 500, false);
    ASSERT_EQ(game.kills, 1);
    ASSERT_EQ(game.level, 2);
    EXPECT_EQ(Pixel(10, 10), Rgb(kBackground));  // no "SCORE: " box: level 1 at the frame's start
    const std::vector<uint32_t> shown = KillsLine();
    EXPECT_EQ(shown, KillsLineReading("KILLS: 0"));
    EXPECT_NE(shown, KillsLineReading("KILLS: 1"));

    FrameAt(600, 500, false);
    EXPECT_EQ(Pixel(10, 10), Rgb(0xFFFFFF));  // from the next frame on, level 2 with its score
    const std::vector<uint32_t> next = KillsLine();
    EXPECT_EQ(next, KillsLineReading("KILLS: 1"));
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
