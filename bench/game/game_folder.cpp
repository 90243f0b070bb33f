#include "game_folder.h"

#include "common/codec.h"
#include "game/startup.h"
#include "media/media.h"
#include "media/testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr int32_t kEnter = 0x1C;

void Fail(const char* why)
{
    std::fprintf(stderr, "game bench: %s\n", why);
    std::abort();
}
}

void EnterGameFolder()
{
    static const bool entered = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const fs::path files = fs::path(KROM_GAME_DIR) / "files";
        if (!fs::is_directory(files)) Fail("no generated files/ in the game folder");
        char name[] = "/tmp/krom_game_bench_XXXXXX";
        if (mkdtemp(name) == nullptr) Fail("no temporary folder");
        fs::copy(files, fs::path(name) / "files", fs::copy_options::recursive);
        fs::current_path(name);
        std::ofstream("Data.krm", std::ios::binary) << EncodeText("2", codecKey) << "\r\n";
        // The copy goes when the benchmark ends.
        static const fs::path folder = name;
        std::atexit([] { std::error_code ignored; fs::remove_all(folder, ignored); });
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
    if (screenWidth() == 1680 && screenHeight() == 1050) return;
    mediaStop();
    if (mediaStart() == 0) Fail("the media layer does not start");
    AnswerNameDialog();
    if (StartUp() == 0) Fail("start-up failed");
}

void MovePointerTo(int32_t x, int32_t y)
{
    inputInjectMouseMotion(x - mouseX(), y - mouseY());
}
