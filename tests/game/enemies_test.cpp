/*
 * Tests the enemy rules that act on the shared game state: hit points and image file per level,
 * where a spawned enemy is placed, a camp pass that costs lives for enemies past the right edge, a
 * kill pass that removes and scores enemies without hit points, level advance and the per-band
 * enemy image. EnemiesTest builds on GameTest and calls OpenGame(0) first, so the start enemy
 * image is loaded before each test. Each test then sets game fields directly and calls the passes
 * in the order the game does.
 */
#include "game/enemies.h"
#include "game_fixture.h"

namespace {
using namespace fixture;

TEST(EnemyLevels, HitPointsAndImageByLevel)
{
    struct Case {
        int32_t level, hitPoints;
        const char* image;
    };
    // Bands are levels 1–2, then three levels each from 3 up to 20. Hit points double per band
    // from 100 to 1600, then rise by 800 to 2400 and 3200. No image file is named for levels 1 and
    // 2.
    const Case cases[] = {
        {1, 100, ""},
        {2, 100, ""},
        {3, 200, "files\\gunner.bmp"},
        {5, 200, "files\\gunner.bmp"},
        {6, 400, "files\\jeep.bmp"},
        {8, 400, "files\\jeep.bmp"},
        {9, 800, "files\\Scud.bmp"},
        {11, 800, "files\\Scud.bmp"},
        {12, 1600, "files\\Tank.bmp"},
        {14, 1600, "files\\Tank.bmp"},
        {15, 2400, "files\\Heli.bmp"},
        {17, 2400, "files\\Heli.bmp"},
        {18, 3200, "files\\Jet.bmp"},
        {20, 3200, "files\\Jet.bmp"},
        // Past the table: as tough as levels 18 to 20, not 0 (which would die at spawn).
        {21, 3200, "files\\Jet.bmp"},
        {1000, 3200, "files\\Jet.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(EnemyHitPoints(c.level), c.hitPoints);
        EXPECT_EQ(EnemyImageFile(c.level), c.image);
    }
}

class EnemiesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        OpenGame(0);
    }
};

TEST_F(EnemiesTest, SpawnPlacesLeftOfTheScreenBelowTheBackgroundQuarter)
{
    // A fixed seed makes the run repeatable, and 2000 spawns are enough to reach both ends of each
    // range.
    randomSeed(12345);
    game.level = 4;
    int32_t lowestY = 10000, highestY = -1, leftX = 1, rightX = -1000;
    // The argument becomes each enemy's speed, as the loop checks.
    for (int i = 0; i < 2000; ++i) SpawnEnemy(1);
    ASSERT_EQ(game.enemies.size(), 2000u);
    for (const Enemy& e : game.enemies) {
        lowestY = std::min(lowestY, e.y);
        highestY = std::max(highestY, e.y);
        leftX = std::min(leftX, e.x);
        rightX = std::max(rightX, e.x);
        ASSERT_EQ(e.speed, 1);
        ASSERT_EQ(e.reserved, 0);
        // Level 4 falls in the 3–5 band, which has 200 hit points.
        ASSERT_EQ(e.hitPoints, 200);
    }
    // 100-pixel background: y above 100 / 4 + 20 = 45, at most 600 - 150.
    EXPECT_EQ(lowestY, kBackgroundHeight / 4 + 21);
    EXPECT_EQ(highestY, 450);
    // x is drawn from -250 to 0, so enemies start off the screen to the left or at its edge.
    EXPECT_EQ(leftX, -250);
    EXPECT_EQ(rightX, 0);
}

TEST_F(EnemiesTest, SpawnOnAScreenWithoutRoomDoesNotHang)
{
    ASSERT_NE(screenOpen(300, 160, 32, "Vollbild"), 0);  // 160 - 150 = 10 is above 45
    // The y range would run from 46 down to 10, which is empty, so the spawn takes 10 instead of
    // drawing again.
    SpawnEnemy(2);
    ASSERT_EQ(game.enemies.size(), 1u);
    EXPECT_EQ(game.enemies[0].y, 10);
    EXPECT_EQ(game.enemies[0].speed, 2);
}

TEST_F(EnemiesTest, CampPassBeforeKillPass)
{
    // x 801 and 900 are past the edge, so the camp pass drops both, even 801 whose hit points are
    // already 0, and it is not counted as a kill. x 500 with 0 hit points is left for KillPass,
    // and x 800 stays.
    game.enemies = {{800, 300, 1, 0, 100}, {801, 300, 1, 0, 0}, {500, 300, 1, 0, 0}, {900, 300, 1, 0, 50}};
    LabelAndCampPass();
    EXPECT_EQ(game.lives, 3);  // past the edge, also the one out of hit points
    ASSERT_EQ(game.enemies.size(), 2u);
    KillPass();
    EXPECT_EQ(game.kills, 1);
    ASSERT_EQ(game.enemies.size(), 1u);
    EXPECT_EQ(game.enemies[0].x, 800);
}

TEST_F(EnemiesTest, KillScoreDependsOnTheLevel)
{
    struct Case {
        int32_t level, score;
    };
    // The score per kill is 150 + 25 × level: 175 at level 1, 200 at level 2 and 400 at level 10.
    // Total points and level progress grow by 150 per kill whatever the level.
    for (const Case c : {Case{1, 175}, Case{2, 200}, Case{10, 400}}) {
        SCOPED_TRACE(c.level);
        game.level = c.level;
        game.score = game.totalPoints = game.levelProgress = game.kills = 0;
        // Hit points of 0 and of -40 both count as dead, and 1 keeps the enemy.
        game.enemies = {{10, 300, 1, 0, 1}, {20, 300, 1, 0, -40}, {30, 300, 1, 0, 0}};
        KillPass();
        ASSERT_EQ(game.enemies.size(), 1u);
        EXPECT_EQ(game.enemies[0].x, 10);
        EXPECT_EQ(game.kills, 2);
        EXPECT_EQ(game.score, 2 * c.score);
        EXPECT_EQ(game.totalPoints, 300);
        EXPECT_EQ(game.levelProgress, 300);
    }
}

TEST_F(EnemiesTest, LevelRisesOnTheSeventeenthKillAndDropsTheExcess)
{
    // One kill per round for 16 rounds leaves the level at 1.
    for (int kill = 1; kill <= 16; ++kill) {
        game.enemies = {{10, 300, 1, 0, 0}};
        KillPass();
        LevelAdvance();
    }
    EXPECT_EQ(game.level, 1);
    game.enemies = {{10, 300, 1, 0, 0}, {20, 300, 1, 0, 0}};  // the 17th and 18th together
    KillPass();
    LevelAdvance();
    EXPECT_EQ(game.level, 2);
    // Progress restarts at 0 rather than keeping the 18th kill's share.
    EXPECT_EQ(game.levelProgress, 0);
    EXPECT_EQ(game.kills, 18);
}

TEST_F(EnemiesTest, ImageChangesForAllEnemiesAndLoadsOncePerBand)
{
    // A band's image is loaded at its first level and reused for the later levels of that band.
    const int32_t soldier = game.enemyImage;
    ASSERT_NE(soldier, 0);
    game.level = 2;
    ChooseEnemyImage();
    EXPECT_EQ(game.enemyImage, soldier);
    game.level = 3;
    ChooseEnemyImage();
    const int32_t gunner = game.enemyImage;
    EXPECT_NE(gunner, soldier);
    EXPECT_EQ(spriteView(gunner).pixels[0], Rgb(kSoldier + 0x0A0000));
    game.level = 5;
    ChooseEnemyImage();
    EXPECT_EQ(game.enemyImage, gunner);  // the same sprite, not a new copy
    // Level 25 is past the table, so it uses the Jet band, the seventh colour, kSoldier + 6 ×
    // 0x0A0000.
    game.level = 25;
    ChooseEnemyImage();
    EXPECT_EQ(spriteView(game.enemyImage).pixels[0], Rgb(kSoldier + 6 * 0x0A0000));
    // A next game in the same process loads the band again into the same sprite, in place of
    // the old copy: the images do not pile up from game to game.
    KeepStartEnemyImage(soldier);
    game.level = 3;
    ChooseEnemyImage();
    EXPECT_EQ(game.enemyImage, gunner);
    EXPECT_EQ(spriteView(gunner).pixels[0], Rgb(kSoldier + 0x0A0000));
}

TEST_F(EnemiesTest, AMissingEnemyImageDrawsNothingAndIsNotRetried)
{
    std::filesystem::remove("files/jeep.bmp");
    game.level = 6;
    ChooseEnemyImage();
    // 0 is the value for no image.
    EXPECT_EQ(game.enemyImage, 0);
    folder.Write("files/jeep.bmp", SolidBitmap(4, 4, 0x123456));
    ChooseEnemyImage();
    EXPECT_EQ(game.enemyImage, 0);
}
}
