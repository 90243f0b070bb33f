#pragma once
// The round: one frame after another until Escape or game over.

enum class RoundStep {
    Continue,  // the next frame follows
    GameOver,  // lives fell below 0: the game-over step, then the program ends
    Exit,      // Escape was held: the program ends
};

// Start values that the round sets itself: kills 0, a full magazine, the first upgrade cost.
void RoundBegin();
// One frame: input, background, HUD, crosshair, spawning, the enemy passes, upgrade, shooting,
// the flip. Stops right after the kill pass when the game is over.
RoundStep RoundFrame();
// RoundBegin, then frames until the program ends through ExitGame.
[[noreturn]] void RunRound();
