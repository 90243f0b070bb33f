// The page draws the game's pictures and sounds itself when it first starts, with the same
// generator as the desktop's build (the same bytes), instead of downloading 12 MB of bitmaps;
// the page keeps them in the browser's storage for later starts (web/loading.js).
#include "mediagen/media_set.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

// Writes gameDir/files/; 1 on success, 0 (and the reason on the console) otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE int kromDrawMedia(const char* gameDir)
{
    std::string error;
    if (gameDir == nullptr || !WriteMediaFolder(gameDir, error)) {
        std::fprintf(stderr, "KROM: the pictures could not be drawn: %s\n", error.c_str());
        return 0;
    }
    return 1;
}
