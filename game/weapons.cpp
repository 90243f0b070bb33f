/*
 * Applies shots, reloads and upgrades to the global game record. Shots and reloads start a
 * fire-lock timer only when the one in game.fireLockTimer is not running, so at most one of those
 * timers runs at a time.
 */
#include "game/weapons.h"

#include "game/fire_lock.h"
#include "media/media.h"

void ReloadTest()
{
    if (threadRunning(game.fireLockTimer) != 0 || game.ammo >= 1) return;
    game.fireLockTimer = StartFireLock(4);
    sleepMs(8);
    game.ammo = 7;
    soundPlay(kReloadSound);
}

void ShotTest(Enemy& enemy)
{
    if (spritesOverlap(game.crosshairImage, mouseX(), mouseY(), game.enemyImage, enemy.x, enemy.y) == 0) return;
    if (mouseButton(1) == 0 || FireReady() != 1 || game.ammo < 1) return;
    enemy.hitPoints -= game.shotDamage;
    soundPlay(kHitSound);
    --game.ammo;
    if (threadRunning(game.fireLockTimer) == 0) game.fireLockTimer = StartFireLock(1);
}

void BuyUpgrade()
{
    if (game.score < game.upgradeCost || game.level < 2) return;
    game.score -= game.upgradeCost;
    // Example: buying at level 3 sets the next cost to 3 * 1000 + 1000 = 4000.
    game.upgradeCost = game.level * 1000 + 1000;
    ++game.weaponLevel;
    game.shotDamage += 20;
}
