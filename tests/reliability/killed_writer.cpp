// The writer the kill test kills: in the folder given it writes versions first, first + 1, ...
// of one file through the programs' own functions, for ever. Before each version it prints its
// number on stdout, so the test knows which two versions the file may hold when it is killed.
//
// usage: killed_writer FOLDER record|settings FIRST
//        killed_writer FOLDER program FIRST SERVER_FOLDER PORT
// "program" offers version k on the FTP server serving SERVER_FOLDER (as "Version.txt" and the
// game program in the update folder), then runs the launcher's update check against it.
#include "game/game_over.h"
#include "launcher/game_program.h"
#include "launcher/settings_file.h"
#include "tests/launcher/update_fixture.h"
#include "tests/reliability/file_versions.h"
#include "transfer/ftp_testing.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
void Offer(const std::filesystem::path& serverFolder, int32_t k)
{
    const std::filesystem::path remote = serverFolder / updateFolder;
    std::filesystem::create_directories(remote);
    std::ofstream(remote / remoteVersionFileName, std::ios::binary | std::ios::trunc) << k;
    std::ofstream(remote / gameProgramName, std::ios::binary | std::ios::trunc) << ProgramVersion(k);
}

int32_t Update(const std::filesystem::path& serverFolder, int32_t k)
{
    Offer(serverFolder, k);
    FakeBoxes boxes;
    FakeProgress progress;
    UpdaterState state;
    return CheckForUpdate(state, boxes, progress) == UpdateResult::replaced ? 1 : 0;
}
}

int main(int argc, char** argv)
{
    const std::string kind = argc > 2 ? argv[2] : "";
    const bool program = kind == "program";
    if (argc != (program ? 6 : 4) || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: killed_writer FOLDER record|settings|program FIRST [SERVER_FOLDER PORT]\n");
        return 2;
    }
    std::filesystem::path serverFolder;
    if (program) {
        serverFolder = argv[4];
        ftpUsePortForTesting(static_cast<uint16_t>(std::atoi(argv[5])));
        ftpUseTimeLimitForTesting(std::chrono::seconds(10));
    }
    for (int32_t k = std::atoi(argv[3]);; ++k) {
        const std::string announce = std::to_string(k) + "\n";
        if (::write(STDOUT_FILENO, announce.data(), announce.size()) != static_cast<ssize_t>(announce.size()))
            return 3;
        int32_t written = 0;
        if (kind == "record") written = KeepRecord(RecordVersion(k));
        else if (kind == "settings") written = SaveSettings(SettingsVersion(k));
        else if (program) written = Update(serverFolder, k);
        if (written != 1) {
            std::fprintf(stderr, "version %d of %s was not written\n", k, kind.c_str());
            return 1;
        }
    }
}
