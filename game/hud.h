#pragma once
// The heads-up display of the round: labelled values in red on white, top left.
#include "game/game_state.h"

#include <string>
#include <vector>

struct HudText {
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
    int32_t backColor = 0;  // red + green * 256 + blue * 65536
};

// The texts in drawing order, from the state as it stands; "SCORE: " only from level 2 on.
std::vector<HudText> HudTexts(const GameState& state);
// Draws the texts inside an open drawing pass whose front colour is the HUD's red.
void DrawHud(const GameState& state);
