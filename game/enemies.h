#pragma once
// Enemies and waves: spawning, the passes of a frame over the enemy list, scoring, the level
// advance and the enemy image by level.
#include <cstdint>
#include <string_view>

// Hit points of a new enemy at the level; levels from 18 on, also past 20, give 3200.
int32_t EnemyHitPoints(int32_t level);
// The enemy image file of the level; empty for levels 1 and 2, which keep the start-up image.
std::string_view EnemyImageFile(int32_t level);

// Appends one enemy at a random place left of the screen, with the speed and the hit points of
// the current level. Returns 0.
int32_t SpawnEnemy(int32_t speed);

// Frame steps, in the order the round runs them.
void SpawnStep();         // a group of three when the countdown has run out
void LabelAndCampPass();  // hit points above each enemy; past the right edge costs a life
void KillPass();          // removes and scores enemies below 1 hit point
void ChooseEnemyImage();  // the image of the current level, loaded once per level band
void LevelAdvance();      // the next level after more than 2500 points of progress

// Sets the image that levels 1 and 2 use and forgets the images loaded for higher levels.
void KeepStartEnemyImage(int32_t image);
