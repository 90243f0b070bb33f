#pragma once
// Numbered versions of the files the programs write, shared by the writer process that is
// killed and the test that checks what it left: version k differs from k - 1 in every value and
// in its length, so a mix of two versions shows.
#include "game/game_state.h"
#include "launcher/settings_file.h"

#include <cstdint>
#include <string>

// The game's state at game over: total points k, so each version beats the record before it.
GameState RecordVersion(int32_t k);
Settings SettingsVersion(int32_t k);
// The game program an update server offers as version k: a shell script with 64 to 320 KB of
// bytes behind it, so its download takes several receives.
std::string ProgramVersion(int32_t k);
