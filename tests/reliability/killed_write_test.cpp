// Kills a real process writing the programs' files with SIGKILL at many random points (fixed
// seed) and checks after every kill that the file holds one whole version, the last one written
// or the one being written, and that the next start's reader finds exactly that version under
// the real name, whatever temporary files the kill left beside it.
#include "game/game_over.h"
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/settings_file.h"
#include "launcher/update_check.h"
#include "local_ftp_server.h"
#include "temp_folder.h"
#include "tests/launcher/work_folder.h"
#include "tests/reliability/file_versions.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>

namespace fs = std::filesystem;

namespace {
constexpr int kRuns = 150;
constexpr int kUpdateRuns = 100;

struct Killed {
    int32_t lastBegun = -1;  // the last version the writer announced
    bool bySignal = false;
};

// How a writer is killed: after 1 to `announcements` versions begun, and 0 to `maxDelay` later.
struct KillPoints {
    int announcements = 3;
    std::chrono::microseconds maxDelay{2000};
};

// Starts the writer at version first and kills it at a random point.
Killed RunAndKill(const char* kind, int32_t first, std::mt19937& random, const KillPoints& points = {},
                  const std::vector<std::string>& more = {})
{
    int out[2];
    if (::pipe(out) != 0) return {};
    const std::string firstText = std::to_string(first);
    std::vector<std::string> args{KILLED_WRITER, ".", kind, firstText};
    args.insert(args.end(), more.begin(), more.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(KILLED_WRITER, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    const int announcements = std::uniform_int_distribution<int>(1, points.announcements)(random);
    const auto delayMicroseconds =
        std::uniform_int_distribution<int64_t>(0, points.maxDelay.count())(random);

    std::string text;
    char buffer[256];
    auto receive = [&] {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
        return n > 0;
    };
    while (std::count(text.begin(), text.end(), '\n') < announcements && receive()) {
    }
    ::usleep(static_cast<useconds_t>(delayMicroseconds));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (receive()) {
    }
    ::close(out[0]);

    Killed killed;
    killed.bySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    const size_t end = text.rfind('\n');
    if (end != std::string::npos) {
        const size_t start = text.rfind('\n', end - 1);
        killed.lastBegun = std::stoi(text.substr(start == std::string::npos ? 0 : start + 1));
    }
    return killed;
}

// One file the writer writes: how the test writes its first version, and which version, if
// any, the file and the next start's reader hold now (-1 for none or a mix).
struct Written {
    const char* kind;
    const char* fileName;
    std::function<void(int32_t)> writeInProcess;
    std::function<int32_t(int32_t oldVersion, int32_t newVersion)> versionFound;
};

int32_t RecordVersionFound(int32_t oldVersion, int32_t newVersion)
{
    const std::string bytes = FileBytes(recordFileName);
    for (const int32_t k : {oldVersion, newVersion}) {
        const GameState expected = RecordVersion(k);
        if (bytes != RecordFileContent(expected)) continue;
        LastGame read;
        EXPECT_EQ(ReadLastGame(read), 1);
        EXPECT_EQ(read.playerName, expected.playerName);
        EXPECT_EQ(read.score, expected.totalPoints);
        EXPECT_EQ(read.kills, expected.kills);
        EXPECT_EQ(read.level, expected.level);
        EXPECT_EQ(read.weaponLevel, expected.weaponLevel);
        return k;
    }
    return -1;
}

// The bytes SaveSettings gives an empty folder: the settings are written over the start of the
// file, so a longer old file keeps its tail behind them.
std::string SavedSettingsBytes(int32_t k)
{
    WorkFolder scratch;
    EXPECT_EQ(SaveSettings(SettingsVersion(k)), 1);
    return FileBytes(settingsFileName);
}

int32_t SettingsVersionFound(int32_t oldVersion, int32_t newVersion)
{
    const std::string bytes = FileBytes(settingsFileName);
    for (const int32_t k : {oldVersion, newVersion}) {
        if (bytes.rfind(SavedSettingsBytes(k), 0) != 0) continue;
        Settings read;
        EXPECT_EQ(LoadSettings(read), 1);
        const Settings expected = SettingsVersion(k);
        EXPECT_EQ(read.listIndex, expected.listIndex);
        EXPECT_EQ(read.playerName, expected.playerName);
        return k;
    }
    return -1;
}

const Written kWritten[] = {
    {"record", recordFileName, [](int32_t k) { ASSERT_EQ(KeepRecord(RecordVersion(k)), 1); }, RecordVersionFound},
    {"settings", settingsFileName, [](int32_t k) { ASSERT_EQ(SaveSettings(SettingsVersion(k)), 1); },
     SettingsVersionFound},
};

// What a kill can leave beside the files: temporaries, named "." + name + "....tmp", which no
// reader opens. Their count.
int TemporariesBeside(const std::vector<std::string>& files)
{
    int temporaries = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path())) {
        const std::string name = entry.path().filename().string();
        if (std::find(files.begin(), files.end(), name) != files.end()) continue;
        EXPECT_TRUE(name.size() > 5 && name[0] == '.' && name.ends_with(".tmp")) << "unexpected file " << name;
        ++temporaries;
    }
    return temporaries;
}

void PrintTo(const Written& written, std::ostream* out)
{
    *out << written.kind;
}

class KilledWrite : public ::testing::TestWithParam<Written> {};

TEST_P(KilledWrite, LeavesTheOldOrTheNewVersionWhole)
{
    const Written& written = GetParam();
    WorkFolder folder;
    written.writeInProcess(0);
    std::mt19937 random(14);
    int32_t current = 0;
    int keptOld = 0;
    int temporaries = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Killed killed = RunAndKill(written.kind, current + 1, random);
        ASSERT_TRUE(killed.bySignal) << "the writer ended by itself in run " << run;
        ASSERT_GT(killed.lastBegun, current) << "run " << run;
        const int32_t found = written.versionFound(killed.lastBegun - 1, killed.lastBegun);
        ASSERT_NE(found, -1) << "run " << run << ": " << written.fileName << " is neither version "
                             << killed.lastBegun - 1 << " nor " << killed.lastBegun << ":\n"
                             << FileBytes(written.fileName);
        keptOld += found < killed.lastBegun ? 1 : 0;
        temporaries = TemporariesBeside({written.fileName});
        current = found;
    }
    // Whatever the kills left beside it, the next writer in this process still replaces the file.
    written.writeInProcess(current + 1);
    EXPECT_EQ(written.versionFound(current + 1, current + 1), current + 1);
    std::printf("%s: %d kills, %d while a version was being written left the one before, last version %d, "
                "%d temporaries left by kills\n",
                written.kind, kRuns, keptOld, current, temporaries);
}

INSTANTIATE_TEST_SUITE_P(Files, KilledWrite, ::testing::ValuesIn(kWritten),
                         [](const auto& info) { return std::string(info.param.kind); });

// The updater, killed while it fetches the version, fetches the program, moves it in place or
// writes "LocVersion.txt": the program is always one whole version and executable, and the
// version the launcher shows is never one the program has not reached.
TEST(KilledUpdate, LeavesTheOldOrTheNewProgramWithAVersionItHasReached)
{
    WorkFolder folder;
    TempFolder serverFolder;
    LocalFtpServer server(serverFolder.path().string());
    PutFile(gameProgramName, ProgramVersion(0));
    fs::permissions(gameProgramName, fs::perms(0755));
    PutFile(localVersionFileName, "0");

    std::mt19937 random(14);
    const KillPoints points{2, std::chrono::milliseconds(150)};
    int32_t program = 0;  // the version of the program in place
    int32_t shown = 0;    // the version "LocVersion.txt" names
    int keptOld = 0;
    int temporaries = 0;
    for (int run = 0; run < kUpdateRuns; ++run) {
        const Killed killed = RunAndKill("program", program + 1, random, points,
                                         {serverFolder.path().string(), std::to_string(server.port())});
        ASSERT_TRUE(killed.bySignal) << "the writer ended by itself in run " << run;
        const int32_t begun = killed.lastBegun;
        ASSERT_GT(begun, program) << "run " << run;

        const std::string bytes = FileBytes(gameProgramName);
        int32_t found = -1;
        for (const int32_t k : {begun - 1, begun})
            if (bytes == ProgramVersion(k)) found = k;
        ASSERT_NE(found, -1) << "run " << run << ": the program is neither version " << begun - 1 << " nor "
                             << begun << " (" << bytes.size() << " bytes)";
        ASSERT_EQ(fs::status(gameProgramName).permissions() & fs::perms::all, fs::perms(0755)) << "run " << run;

        const int32_t nowShown = ReadDisplayVersion();
        const int32_t before = begun == program + 1 ? shown : begun - 1;
        ASSERT_TRUE(nowShown == before || nowShown == begun) << "run " << run << ": shows version " << nowShown;
        ASSERT_LE(nowShown, found) << "run " << run << ": shows a version the program has not reached";
        temporaries = TemporariesBeside({gameProgramName, localVersionFileName, onlineVersionFileName});
        keptOld += found < begun ? 1 : 0;
        program = found;
        shown = nowShown;
    }
    std::printf("program: %d kills, %d while a version was being fetched or moved left the one before, "
                "last version %d, %d temporaries left by kills\n",
                kUpdateRuns, keptOld, program, temporaries);
}
}
