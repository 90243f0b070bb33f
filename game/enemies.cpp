#include "game/enemies.h"

#include "common/number.h"
#include "game/game_state.h"
#include "media/media.h"

#include <algorithm>
#include <array>

namespace {
constexpr int32_t kBands = 7;
constexpr std::array<int32_t, kBands> kHitPoints = {100, 200, 400, 800, 1600, 2400, 3200};
constexpr std::array<std::string_view, kBands> kImageFiles = {
    "", "files\\gunner.bmp", "files\\jeep.bmp", "files\\Scud.bmp", "files\\Tank.bmp", "files\\Heli.bmp",
    "files\\Jet.bmp"};

// Levels 1-2, 3-5, 6-8, ... 15-17, then 18 and above.
int32_t Band(int32_t level)
{
    if (level < 3) return 0;
    return std::min(level / 3, kBands - 1);
}

// Image per band; band 0 is the start-up image. Loaded when the level first enters the band,
// so copies do not pile up from frame to frame. The others go into sprite numbers of their
// own, one per band: a band loaded again (the next game in one process) replaces its image,
// so the game holds at most kBands - 1 of them beside the start-up image.
constexpr int32_t kBandSpriteBase = 1;  // sprites 1 to kBands - 1
std::array<int32_t, kBands> bandImages{};
std::array<bool, kBands> bandLoaded{};
}

int32_t EnemyHitPoints(int32_t level)
{
    return kHitPoints[static_cast<std::size_t>(Band(level))];
}

std::string_view EnemyImageFile(int32_t level)
{
    return kImageFiles[static_cast<std::size_t>(Band(level))];
}

void KeepStartEnemyImage(int32_t image)
{
    bandImages = {};
    bandLoaded = {};
    bandImages[0] = image;
    bandLoaded[0] = true;
}

int32_t SpawnEnemy(int32_t speed)
{
    const int32_t lowest = screenHeight() - 150;
    const int32_t highest = spriteHeight(game.backgroundImage) / 4 + 20;  // y must lie below this
    int32_t y = 0;
    if (lowest > highest) {
        do {
            y = randomInt(lowest);
        } while (y <= highest);
    } else {
        // A screen too small for the background leaves no room below it: rather than drawing
        // for ever, the enemy walks as low as the screen allows.
        y = std::max(lowest, 0);
    }
    Enemy& e = game.enemies.emplace_back();
    e.x = -randomInt(250);
    e.y = y;
    e.speed = speed;
    e.reserved = 0;
    e.hitPoints = EnemyHitPoints(game.level);
    return 0;
}

void SpawnStep()
{
    if (game.spawnCountdown < 0) {
        for (int i = 0; i < 3; ++i) SpawnEnemy(game.enemySpeed);
        game.spawnCountdown = game.spawnInterval;
    } else {
        --game.spawnCountdown;
    }
}

void LabelAndCampPass()
{
    const int32_t right = screenWidth();
    for (auto it = game.enemies.begin(); it != game.enemies.end();) {
        drawStart(screenDrawingOutput());
        drawFrontColor(colorRgb(0, 255, 0));
        drawText(it->x + 5, it->y - 20, IntegerText(it->hitPoints));
        drawStop();
        if (it->x > right) {
            it = game.enemies.erase(it);
            --game.lives;
        } else {
            ++it;
        }
    }
}

void KillPass()
{
    for (auto it = game.enemies.begin(); it != game.enemies.end();) {
        if (it->hitPoints < 1) {
            it = game.enemies.erase(it);
            ++game.kills;
            game.score += game.level * 25 + 150;
            game.levelProgress += 150;
            game.totalPoints += 150;
        } else {
            ++it;
        }
    }
}

void ChooseEnemyImage()
{
    const auto band = static_cast<std::size_t>(Band(game.level));
    if (!bandLoaded[band]) {
        // A missing file leaves handle 0, which draws nothing; it is not tried again.
        const int32_t number = kBandSpriteBase + static_cast<int32_t>(band) - 1;
        bandImages[band] = spriteLoad(number, kImageFiles[band], 0) != 0 ? number : 0;
        bandLoaded[band] = true;
    }
    game.enemyImage = bandImages[band];
}

void LevelAdvance()
{
    if (game.levelProgress > 2500) {
        ++game.level;
        game.levelProgress = 0;
    }
}
