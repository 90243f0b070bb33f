/*
 * Builds the heads-up texts from the game state and draws them: HudTexts gives each text's place,
 * wording and background colour, and DrawHud sets that background colour before drawing each one,
 * inside the drawing pass and front colour the caller has already set.
 */
#include "game/hud.h"

#include "common/number.h"
#include "media/media.h"

std::vector<HudText> HudTexts(const GameState& state)
{
    const int32_t white = colorRgb(255, 255, 255);
    std::vector<HudText> texts;
    // The score shows only from level 2, the level from which BuyUpgrade allows spending it.
    if (state.level >= 2) texts.push_back({10, 10, "SCORE: " + IntegerText(state.score), white});
    texts.push_back({10, 30, "LEVEL: " + IntegerText(state.level), white});
    texts.push_back({10, 50, "KILLS: " + IntegerText(state.kills), white});
    texts.push_back({10, 70, "LIFES: " + IntegerText(state.lives), white});
    texts.push_back({100, 30, "AMMO: " + IntegerText(state.ammo), white});
    texts.push_back({100, 50, "WEAPON'S-LEVEL: " + IntegerText(state.weaponLevel), white});
    texts.push_back({390, 10, "UPGRADE COST: " + IntegerText(state.upgradeCost), white});
    texts.push_back({390, 30, "PRESS 'U' TO UPDATE YOUR WEAPON", colorRgb(255, 255, 0)});
    return texts;
}

void DrawHud(const GameState& state)
{
    for (const HudText& t : HudTexts(state)) {
        drawBackColor(t.backColor);
        drawText(t.x, t.y, t.text);
    }
}
