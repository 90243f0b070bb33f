#include "game/fire_lock.h"
#include "game/round.h"
#include "game/weapons.h"
#include "game_fixture.h"

namespace {
using namespace fixture;

TEST(Upgrades, CostLevelAndDamage)
{
    struct Case {
        const char* name;
        int32_t level, score, frames;
        int32_t score2, cost2, weaponLevel2, damage2;
    };
    const Case cases[] = {
        {"level 1 buys nothing", 1, 5000, 3, 5000, 2000, 1, 35},
        {"two in two frames at level 2", 2, 5000, 2, 0, 3000, 3, 75},
        {"held longer than the score lasts", 2, 5000, 5, 0, 3000, 3, 75},
        {"cost follows the level", 7, 2000, 1, 0, 8000, 2, 55},
        {"short of the cost", 2, 1999, 1, 1999, 2000, 1, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        state.level = c.level;
        state.score = c.score;
        state.upgradeCost = 2000;
        game = state;
        for (int i = 0; i < c.frames; ++i) BuyUpgrade();
        EXPECT_EQ(game.score, c.score2);
        EXPECT_EQ(game.upgradeCost, c.cost2);
        EXPECT_EQ(game.weaponLevel, c.weaponLevel2);
        EXPECT_EQ(game.shotDamage, c.damage2);
    }
    game = GameState{};
}

class WeaponsTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        OpenGame(0);
        RoundBegin();
        game.spawnCountdown = 1 << 30;  // only the enemies a test places
    }
    // Frames with the button held over (x, y); returns the frames and ticks at which hits fell.
    std::vector<uint32_t> HoldFire(int32_t x, int32_t y, int frames)
    {
        std::vector<uint32_t> hitTicks;
        MoveMouseTo(x, y);
        HoldLeftButton(true);
        for (int i = 0; i < frames; ++i) {
            const int32_t ammo = game.ammo;
            const uint32_t tick = tickCount();
            EXPECT_EQ(RoundFrame(), RoundStep::Continue);
            if (game.ammo == ammo - 1) hitTicks.push_back(tick);
        }
        return hitTicks;
    }
};

TEST_F(WeaponsTest, FireLockTimerHoldsTheGunForItsPeriods)
{
    const int32_t timer = StartFireLock(2);
    ASSERT_NE(timer, 0);
    EXPECT_EQ(FireReady(), 0);
    EXPECT_EQ(threadRunning(timer), 1);
    clockAdvance(500);
    clockAdvance(499);
    EXPECT_EQ(FireReady(), 0);
    clockAdvance(1);
    EXPECT_EQ(FireReady(), 1);
    EXPECT_EQ(threadRunning(timer), 0);
}

TEST_F(WeaponsTest, AHitCostsARoundPlaysTheShotAndLocksTheGun)
{
    game.enemies = {{300, 300, 0, 0, 100}};
    // The sensitive area is the crosshair's rectangle at the mouse, not where it is drawn.
    EXPECT_TRUE(HoldFire(300 - kCrosshairSize, 300, 1).empty());
    const std::vector<uint32_t> hits = HoldFire(300 - kCrosshairSize + 1, 300, 1);
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(game.enemies[0].hitPoints, 65);
    EXPECT_EQ(game.ammo, 6);
    EXPECT_EQ(soundProbe(kHitSound).starts, 1);
    EXPECT_EQ(FireReady(), 0);
    EXPECT_EQ(threadRunning(game.fireLockTimer), 1);
}

TEST_F(WeaponsTest, OneHitPerLockEvenWithEnemiesStacked)
{
    game.enemies = {{300, 300, 0, 0, 100}, {305, 300, 0, 0, 100}};
    HoldFire(310, 310, 1);
    EXPECT_EQ(game.ammo, 6);
    EXPECT_EQ(game.enemies[0].hitPoints + game.enemies[1].hitPoints, 165);
}

TEST_F(WeaponsTest, NoShotOverEmptyGround)
{
    game.enemies = {{300, 300, 0, 0, 100}};
    HoldFire(600, 100, 40);
    EXPECT_EQ(game.ammo, 7);
    EXPECT_EQ(soundProbe(kHitSound).starts, 0);
    EXPECT_EQ(FireReady(), 1);
}

TEST_F(WeaponsTest, MagazineHitsPaceAndReload)
{
    game.enemies = {{300, 300, 0, 0, 100000}};
    const std::vector<uint32_t> hits = HoldFire(310, 310, 350);  // 5.8 s
    ASSERT_EQ(hits.size(), 8u);
    // Seven hits, each at the first frame after the 500 ms lock of the one before.
    for (std::size_t i = 1; i < 7; ++i) {
        EXPECT_GE(hits[i] - hits[i - 1], 500u) << i;
        EXPECT_LT(hits[i] - hits[i - 1], 500u + 17u) << i;
    }
    // Then the reload, once the last lock is over, and its 2 s lock (plus the reload's pause).
    EXPECT_GE(hits[7] - hits[6], 500u + 2000u);
    EXPECT_LT(hits[7] - hits[6], 500u + 2000u + 8u + 2 * 17u);
    EXPECT_EQ(soundProbe(kReloadSound).starts, 1);
    EXPECT_EQ(soundProbe(kHitSound).starts, 8);
}

// A reload starts the 4-period lock, then pauses the main thread for 8 ms; with a lock still
// running there is no reload and no pause.
TEST_F(WeaponsTest, ReloadPausesEightMilliseconds)
{
    game.ammo = 0;
    uint32_t start = tickCount();
    ReloadTest();
    EXPECT_EQ(tickCount() - start, 8u);
    EXPECT_EQ(game.ammo, 7);
    EXPECT_EQ(threadRunning(game.fireLockTimer), 1);

    game.ammo = 0;
    start = tickCount();
    ReloadTest();
    EXPECT_EQ(tickCount() - start, 0u);
    EXPECT_EQ(game.ammo, 0);
}

TEST_F(WeaponsTest, EmptyMagazineWaitsForAnEnemy)
{
    game.ammo = 0;
    HoldFire(0, 0, 60);
    EXPECT_EQ(game.ammo, 0);
    game.enemies = {{300, 300, 0, 0, 100}};
    HoldFire(0, 0, 1);
    EXPECT_EQ(game.ammo, 7);
    EXPECT_EQ(soundProbe(kReloadSound).starts, 1);
    EXPECT_EQ(FireReady(), 0);  // locked for the reload
}

TEST_F(WeaponsTest, StrongerWeaponNeedsFewerHits)
{
    struct Case {
        int32_t damage, hits;
    };
    for (const Case c : {Case{35, 3}, Case{55, 2}}) {
        SCOPED_TRACE(c.damage);
        DrainTimers();
        game.shotDamage = c.damage;
        game.ammo = 7;
        game.kills = 0;
        game.enemies = {{300, 300, 0, 0, 100}};
        int shots = 0;
        while (game.kills == 0 && shots < 10) {
            const int32_t ammo = game.ammo;
            HoldFire(310, 310, 1);
            shots += ammo - game.ammo;
            DrainTimers();
        }
        EXPECT_EQ(shots, c.hits);
    }
}
}
