#include "media/pointer_mode.h"

// Over a page the pointer follows the mouse over the canvas: pointer lock is not in every engine
// (nor on a phone), and a locked pointer makes Escape leave the lock instead of the game.
bool PointerFollowsPosition()
{
    return true;
}
