#include "media/pointer_mode.h"

// A desktop's game is full screen: raw motion from a hidden, confined pointer.
bool PointerFollowsPosition()
{
    return false;
}
