#include "game/exit_game.h"

#include "common/text_file.h"
#include "media/media.h"

#include <cstdlib>

void ExitGame()
{
    fileCloseAll();
    mediaStop();
    std::exit(0);
}
