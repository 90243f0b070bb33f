/*
 * Copies the game folder's generated files/ into a new temporary folder, makes that the current
 * folder and removes it when the process exits.
 */
#include "game_folder_copy.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

void EnterGameFolderCopy()
{
    const fs::path files = fs::path(KROM_GAME_DIR) / "files";
    if (!fs::is_directory(files)) {
        std::fprintf(stderr, "benchmark: no generated files/ in %s\n", KROM_GAME_DIR);
        std::abort();
    }
    char name[] = "/tmp/krom_bench_XXXXXX";
    if (mkdtemp(name) == nullptr) {
        std::fprintf(stderr, "benchmark: no temporary folder\n");
        std::abort();
    }
    fs::copy(files, fs::path(name) / "files", fs::copy_options::recursive);
    fs::current_path(name);
    // The atexit handler cannot capture, so the path is kept in a static it can reach.
    static const fs::path folder = name;
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    });
}
