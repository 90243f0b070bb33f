// The record file's permission rules and odd files, through the game's own game-over path.
#include "game/game_over.h"
#include "game_fixture.h"
#include "unprivileged.h"

#include <sys/stat.h>

namespace {
namespace fs = std::filesystem;

// A stored record whose third line, the compared total, is the given text; the other lines are
// fixed.
std::string StoredRecord(const std::string& points)
{
    return ScrambledLines({"Old", "9", points, "2", "1"});
}

// lstat reads the entry itself, not a link's target. Only the permission and special bits are
// kept. If the call fails, the zeroed struct gives 0.
mode_t ModeOf(const char* name)
{
    struct stat info {};
    ::lstat(name, &info);
    return info.st_mode & 07777;
}

// Names in the working folder other than the game's fixture files: no temporary may stay.
std::vector<std::string> LeftoverNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().filename() != "files" && entry.path().filename() != "DataG.krm")
            names.push_back(entry.path().filename().string());
    return names;
}

using RecordFileTest = GameTest;

// Mode bits do not stop a privileged process, so these cases hold only when RunningUnprivileged is
// true; otherwise the test ends without checks.
TEST_F(RecordFileTest, PermissionRulesAtGameOver)
{
    if (!RunningUnprivileged()) return;
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t folderMode;
        int32_t storedPoints;
        bool written;
    };
    const Case cases[] = {
        {"writable record, writable folder", 0640, 0700, 100, true},
        {"a better record stays", 0640, 0700, 5000, false},
        {"unreadable record: left alone", 0200, 0700, 100, false},
        {"unreadable, unwritable record: left alone", 0000, 0700, 100, false},
        {"read-only record in a writable folder: left alone", 0444, 0700, 100, false},
        {"writable record in a read-only folder: written in place", 0600, 0500, 100, true},
        {"read-only record in a read-only folder: left alone", 0444, 0500, 100, false},
    };
    // Each case needs 600 points against a stored 100 to be written, or loses against 5000. A
    // read-only folder leaves writing in place as the only way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(".", 0700);
        fs::remove("DataG.krm");
        const std::string stored = StoredRecord(std::to_string(c.storedPoints));
        folder.WriteText("DataG.krm", stored);
        ::chmod("DataG.krm", c.fileMode);
        ::chmod(".", c.folderMode);

        OpenGame(0);
        game.playerName = "Ann";
        game.totalPoints = 600;
        // The box count must then cover only this case's GameOver.
        messageBoxesClear();
        GameOver();
        EXPECT_EQ(messageBoxesShown().size(), 1u) << "the result is shown in every case";

        ::chmod(".", 0700);
        EXPECT_EQ(ModeOf("DataG.krm"), c.fileMode) << "the record keeps its mode";
        ::chmod("DataG.krm", 0600);
        // The file is first made readable again, so even the 0200 and 0000 cases can be compared.
        EXPECT_EQ(folder.Read("DataG.krm"), c.written ? RecordFileContent(game) : stored);
        // Even when the write is refused or fails, no temporary may remain.
        EXPECT_EQ(LeftoverNames(), std::vector<std::string>{});
    }
}

// Opening a FIFO for reading blocks until a writer comes. Both reads must treat one as no file:
// the settings read gives nothing, and the record FIFO counts as no record, so KeepRecord puts a
// regular file in its place.
TEST_F(RecordFileTest, AFifoAtADataFileNameIsNoFile)
{
    // Neither read may wait for a writer (the test has a time limit).
    ASSERT_EQ(::mkfifo("Data.krm", 0644), 0);
    EXPECT_EQ(ReadScreenSetting(), std::nullopt);
    ASSERT_EQ(::mkfifo("DataG.krm", 0644), 0);
    GameState state;
    state.playerName = "Ann";
    state.totalPoints = 10;
    EXPECT_EQ(KeepRecord(state), 1) << "no record was there to keep";
    EXPECT_TRUE(fs::is_regular_file("DataG.krm"));
    EXPECT_EQ(folder.Read("DataG.krm"), RecordFileContent(state));
    // The settings FIFO is only read, never replaced.
    EXPECT_TRUE(fs::is_fifo("Data.krm"));
}
}
