/*
 * Sets up the process for the benchmarks: once per process it picks SDL's drivers, enters the
 * copied game folder and writes a "Data.krm" choosing 1680 x 1050, then starts the game only when
 * no such game already runs.
 */
#include "game_folder.h"

#include "common/codec.h"
#include "game/startup.h"
#include "game_folder_copy.h"
#include "media/media.h"
#include "media/testing.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {
constexpr int32_t kEnter = 0x1C;

void Fail(const char* why)
{
    std::fprintf(stderr, "game bench: %s\n", why);
    std::abort();
}
}

void EnterGameFolder(const char* videoDriver)
{
    static const bool entered = [videoDriver] {
        setenv("SDL_VIDEODRIVER", videoDriver, 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EnterGameFolderCopy();
        std::ofstream("Data.krm", std::ios::binary) << EncodeText("2", codecKey) << "\r\n";
        return true;
    }();
    (void)entered;
}

void AnswerNameDialog()
{
    inputInjectKey(kEnter, 1);
    inputInjectKey(kEnter, 0);
}

void EnsureGameStarted()
{
    EnterGameFolder();
    // A game already at 1680 x 1050 is reused; in any other state the media layer is stopped
    // before it is started again.
    if (screenWidth() == 1680 && screenHeight() == 1050) return;
    mediaStop();
    if (mediaStart() == 0) Fail("the media layer does not start");
    AnswerNameDialog();
    if (StartUp() == 0) Fail("start-up failed");
}

void MovePointerTo(int32_t x, int32_t y)
{
    // The injected motion is relative, so the offset from the current pointer position is what is
    // sent.
    inputInjectMouseMotion(x - mouseX(), y - mouseY());
}
