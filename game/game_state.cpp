/*
 * Defines the process-wide game state and the title menu's start values.
 */
#include "game/game_state.h"

GameState game;
MenuImages menuImages;
int32_t screenMode = 800600;
int32_t gameStarted = 0;
int32_t quitPanelOpen = 0;
