#pragma once
// The game program's only end path.

// Releases files and media (threads, sounds, input, sprites, screen, font) and ends the process
// with exit code 0. The frame functions never call it: they report that the program should end,
// and the loops around them call it, so tests can run frames without ending.
[[noreturn]] void ExitGame();
