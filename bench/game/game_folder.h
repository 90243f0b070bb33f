#pragma once
// The game as a player starts it, for the benchmarks: a working folder with the game's own
// generated media files and a "Data.krm" that chooses 1680 x 1050, SDL's drivers, and the
// game's start-up with the name dialog answered at once.
#include <cstdint>

// Makes the working folder the current folder (once per process) and sets the video driver
// (at the first call) and the dummy audio driver.
void EnterGameFolder(const char* videoDriver = "dummy");
// Queues Enter for the name dialog that start-up is about to show.
void AnswerNameDialog();
// The game's start-up up to its title loop, unless a 1680 x 1050 game is already started.
// Aborts when start-up fails: a figure of a game that did not start would mean nothing.
void EnsureGameStarted();
// Injects the motion that brings the pointer to (x, y) at the next mouse reading.
void MovePointerTo(int32_t x, int32_t y);
