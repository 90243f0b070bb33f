#pragma once
// The game's process-wide state: one record for the round and the values of start-up and the
// title menu. Plain fields only; the fire-lock timer thread shares fireReady and
// timerStartTick with the main thread (see fire_lock.h for how they are accessed).
#include <cstdint>
#include <string>
#include <vector>

// One enemy on screen.
struct Enemy {
    int32_t x = 0;          // left edge; grows by speed each frame
    int32_t y = 0;          // top edge; fixed for the enemy's life
    int32_t speed = 0;      // pixels per frame
    int32_t reserved = 0;   // unused, kept for the record's layout
    int32_t hitPoints = 0;  // lowered by hits; below 1 the enemy is removed and scored
};

struct GameState {
    int32_t score = 0;        // spendable points
    int32_t totalPoints = 0;  // points of the whole game, only ever raised
    int32_t kills = 0;
    int32_t level = 1;
    int32_t levelProgress = 0;  // points towards the next level
    int32_t lives = 5;          // the game is over below 0
    int32_t ammo = 7;
    int32_t weaponLevel = 1;
    int32_t shotDamage = 35;
    int32_t upgradeCost = 2000;
    int32_t spawnCountdown = 100;  // frames until the next group
    int32_t spawnInterval = 500;
    int32_t enemySpeed = 1;
    int32_t fireReady = 1;  // shared with the fire-lock timer
    int32_t timerPeriodMs = 500;
    uint32_t timerStartTick = 0;  // written by the fire-lock timer
    int32_t fireLockTimer = 0;    // thread number of the timer the round started last
    std::vector<Enemy> enemies;   // in spawn order, oldest first
    int32_t enemyImage = 0;
    int32_t backgroundImage = 0;
    int32_t crosshairImage = 0;
    std::string playerName;  // Windows-1252
};

// Sprites of the title menu, loaded at start-up.
struct MenuImages {
    int32_t menuBackground = 0;
    int32_t pointer = 0;
    int32_t startButton = 0;
    int32_t startButtonPushed = 0;
    int32_t startButtonShine = 0;
    int32_t hostButton = 0;
    int32_t hostButtonPushed = 0;
    int32_t hostButtonShine = 0;
    int32_t joinButton = 0;
    int32_t joinButtonPushed = 0;
    int32_t joinButtonShine = 0;
    int32_t offButton = 0;
    int32_t offButtonShine = 0;
    int32_t quitPanel = 0;
    int32_t quitConfirm = 0;
    int32_t returnButton = 0;
};

extern GameState game;
extern MenuImages menuImages;
// Code of the opened screen: width and height written one after the other (800600, 1024768,
// 16801050).
extern int32_t screenMode;
extern int32_t gameStarted;    // 1 once the start button was pressed
extern int32_t quitPanelOpen;  // 1 while the quit panel shows

// Sound numbers loaded at start-up.
constexpr int32_t kHitSound = 0;
constexpr int32_t kReloadSound = 2;

// Keyboard scan codes the game reads.
constexpr int32_t kKeyEscape = 0x01;
constexpr int32_t kKeyU = 0x16;
