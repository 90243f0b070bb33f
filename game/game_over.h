#pragma once
// The end of a lost game: the result in a message box and the record file "DataG.krm".
#include "game/game_state.h"

#include <string>

// The "Schade..." text (Windows-1252, lines separated by LF alone).
std::string GameOverText(int32_t kills, int32_t totalPoints);
// The record file's five scrambled lines, each followed by CR LF: name, kills, total points,
// level, weapon level.
std::string RecordFileContent(const GameState& state);
// Writes the record when no record file exists or the stored points are below the game's total
// points. The file is replaced whole, so a failure leaves the old record as it was, and keeps its
// mode. A record file that exists but cannot be read, or may not be written, is left alone; in a
// folder that allows no new file a writable record is written in place. Returns 1 when the file
// was written.
int32_t KeepRecord(const GameState& state);
// Closes the screen, shows the result and keeps the record; the caller then ends the program.
void GameOver();
