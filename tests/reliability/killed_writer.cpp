// The writer the kill test kills: in the folder given it writes versions first, first + 1, ...
// of one file through the programs' own functions, for ever. Before each version it prints its
// number on stdout, so the test knows which two versions the file may hold when it is killed.
//
// usage: killed_writer FOLDER record|settings FIRST
#include "game/game_over.h"
#include "launcher/settings_file.h"
#include "tests/reliability/file_versions.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: killed_writer FOLDER record|settings FIRST\n");
        return 2;
    }
    const std::string kind = argv[2];
    for (int32_t k = std::atoi(argv[3]);; ++k) {
        const std::string announce = std::to_string(k) + "\n";
        if (::write(STDOUT_FILENO, announce.data(), announce.size()) != static_cast<ssize_t>(announce.size()))
            return 3;
        int32_t written = 0;
        if (kind == "record") written = KeepRecord(RecordVersion(k));
        else if (kind == "settings") written = SaveSettings(SettingsVersion(k));
        if (written != 1) {
            std::fprintf(stderr, "version %d of %s was not written\n", k, kind.c_str());
            return 1;
        }
    }
}
