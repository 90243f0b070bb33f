#pragma once
// Shooting, reloading and weapon upgrades.
#include "game/game_state.h"

// With an empty magazine and no fire-lock timer running: the 4-period reload lock, 8 ms pause,
// a full magazine and the reload sound.
void ReloadTest();
// A hit when the crosshair (its top-left corner at the mouse) overlaps the enemy, the left
// button is held, the gun is ready and a round is left: damage, hit sound, one round, and the
// 1-period lock when no timer runs.
void ShotTest(Enemy& enemy);
// One upgrade when the score covers the cost from level 2 on: cost, weapon level and damage rise.
void BuyUpgrade();
