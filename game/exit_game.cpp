#include "game/exit_game.h"

#include "common/text_file.h"
#include "media/media.h"

#include <cstdio>
#include <cstdlib>

void ExitGame()
{
    fileCloseAll();
    mediaStop();
    std::fflush(nullptr);
    // A fire-lock timer may still be counting on its own thread: ending without running static
    // destructors keeps it from touching state that is being torn down.
    std::_Exit(0);
}
