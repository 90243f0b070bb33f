#pragma once
// How the platform moves the game's pointer.

// True where the pointer goes to where the platform's pointer is over the screen (a page in a
// browser, where a hidden, captured pointer is not to be had everywhere); false where it sums
// the mouse's raw motion from a hidden, confined pointer (a desktop). A touch places the pointer
// on every platform.
bool PointerFollowsPosition();
