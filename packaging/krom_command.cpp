// krom: the player's command. Prepares the player's own game folder and starts the launcher
// in it; with --prepare it only prepares the folder and prints where it is.
#include "launcher/record_panel.h"
#include "packaging/player_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int Usage(std::FILE* out, int code)
{
    std::fputs("usage: krom              prepare the game folder and start the launcher\n"
               "       krom --prepare    prepare the game folder and print where it is\n"
               "       krom --version    print the launcher's and the game's version\n"
               "       krom --help       print this help\n",
               out);
    return code;
}

// HOME, or the account's home folder when HOME is unset.
const char* HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    const passwd* account = ::getpwuid(::getuid());
    return account ? account->pw_dir : nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool prepareOnly = argc == 2 && std::strcmp(argv[1], "--prepare") == 0;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return Usage(stdout, 0);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("krom: launcher %s, game %s\n", launcherVersion, KROM_GAME_VERSION);
        return 0;
    }
    if (argc > 2 || (argc == 2 && !prepareOnly)) return Usage(stderr, 2);

    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "krom: cannot find where krom is installed: %s\n", ec.message().c_str());
        return 1;
    }
    const PackageParts parts = PackagePartsBeside(self);
    const std::filesystem::path folder = PlayerFolderPath(std::getenv("XDG_DATA_HOME"), HomeFolder());
    if (folder.empty()) {
        std::fputs("krom: no home folder: set HOME (or XDG_DATA_HOME) to an absolute path\n", stderr);
        return 1;
    }
    const PreparedFolder prepared = PreparePlayerFolder(folder, parts);
    if (!prepared.ok) {
        std::fprintf(stderr, "krom: %s\n", prepared.error.c_str());
        return 1;
    }
    if (prepareOnly) {
        std::printf("%s\n", folder.c_str());
        return 0;
    }
    // Qt would end the launcher with a crash report of its own; say it plainly instead.
    const auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("QT_QPA_PLATFORM")) {
        std::fputs("krom: no display found (DISPLAY is not set): start KROM from a desktop session\n", stderr);
        return 1;
    }
    // The launcher works in its working folder, now the player's folder.
    const std::string launcher = (parts.programDir / "launcher").string();
    ::execl(launcher.c_str(), "launcher", static_cast<char*>(nullptr));
    std::fprintf(stderr, "krom: cannot start the launcher %s: %s\n", launcher.c_str(), std::strerror(errno));
    return 1;
}
