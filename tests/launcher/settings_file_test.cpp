/*
 * Tests how "Data.krm" holds the settings: six list indices and the player name, one scrambled
 * line each. LoadSettings returns 1 when the file exists and 0 otherwise. On 0 it fills in the
 * defaults and creates no file. SaveSettings writes from the file's start without shortening it,
 * and the loader reads only the first seven lines, so bytes left over from a longer save are
 * ignored. DeleteSettingsFile removes the file, after which loading falls back to the defaults.
 */
#include "launcher/settings_file.h"

#include "work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using Lists = std::array<int32_t, settingsListCount>;

TEST(SettingsFile, FirstStartGivesDefaultsAndCreatesNothing)
{
    WorkFolder folder;
    // The values 9 and "old" show that a failed load overwrites what the caller held, not just
    // fields it could not read.
    Settings settings{{9, 9, 9, 9, 9, 9}, "old"};
    EXPECT_EQ(LoadSettings(settings), 0);
    EXPECT_EQ(settings.listIndex, (Lists{1, 1, 0, 2, 0, 1}));
    EXPECT_EQ(settings.playerName, "Unknown");
    EXPECT_FALSE(fs::exists("Data.krm"));
}

TEST(SettingsFile, SavingTheDefaultsWritesSevenScrambledLines)
{
    WorkFolder folder;
    ASSERT_EQ(SaveSettings(DefaultSettings()), 1);
    // The defaults in file order: six indices, then the name.
    EXPECT_EQ(FileBytes("Data.krm"), ScrambledLines({"1", "1", "0", "2", "0", "1", "Unknown"}));
}

// Whatever the file holds, exactly seven lines are read from its first, missing ones as empty.
TEST(SettingsFile, LoadsSevenLinesFromTheFirst)
{
    struct Case {
        const char* what;
        std::string bytes;
        Lists lists;
        std::string name;
    };
    // Missing lines count as empty, and empty or non-numeric text gives 0. "$2" gives 2 and " 1x"
    // gives 1. The name's bytes, such as 0xFC, are kept as they are, and bare LF line ends are
    // accepted too.
    const Case cases[] = {
        {"all seven", ScrambledLines({"2", "0", "1", "4", "1", "2", "Anna"}), {2, 0, 1, 4, 1, 2}, "Anna"},
        {"three lines", ScrambledLines({"2", "0", "1"}), {2, 0, 1, 0, 0, 0}, ""},
        {"empty file", "", {0, 0, 0, 0, 0, 0}, ""},
        {"indices a list lacks", ScrambledLines({"7", "-1", "0", "0", "0", "0", "x"}), {7, -1, 0, 0, 0, 0}, "x"},
        {"not numbers", ScrambledLines({"abc", "", "$2", " 1x", "0", "0", "n"}), {0, 0, 2, 1, 0, 0}, "n"},
        {"lines after the seventh", ScrambledLines({"0", "0", "0", "0", "0", "0", "Bo", "9", "9"}), {0, 0, 0, 0, 0, 0}, "Bo"},
        {"name in Windows-1252", ScrambledLines({"1", "1", "0", "2", "0", "1", "J\xFCrgen"}), {1, 1, 0, 2, 0, 1}, "J\xFCrgen"},
        {"LF line ends", EncodeText("2", codecKey) + "\n" + EncodeText("1", codecKey) + "\n", {2, 1, 0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        PutFile("Data.krm", c.bytes);
        Settings settings;
        // Even an empty file counts as found and returns 1.
        ASSERT_EQ(LoadSettings(settings), 1);
        EXPECT_EQ(settings.listIndex, c.lists);
        EXPECT_EQ(settings.playerName, c.name);
        // Loading again starts from the first line again.
        Settings again;
        // A second load starts again from the first line rather than from where the first load
        // stopped.
        LoadSettings(again);
        EXPECT_EQ(again.listIndex, c.lists);
        EXPECT_EQ(FileBytes("Data.krm"), c.bytes) << "loading never writes";
    }
}

TEST(SettingsFile, SavingOverwritesFromTheStartWithoutEmptying)
{
    WorkFolder folder;
    // The long name makes this first file longer than the second save will be.
    ASSERT_EQ(SaveSettings({{2, 1, 1, 4, 1, 2}, "AVeryLongPlayerName"}), 1);
    const std::string longer = FileBytes("Data.krm");
    ASSERT_EQ(SaveSettings({{0, -1, 0, 2, 0, 1}, "Bo"}), 1);

    const std::string shorter = ScrambledLines({"0", "-1", "0", "2", "0", "1", "Bo"});
    const std::string bytes = FileBytes("Data.krm");
    // Writing fewer bytes leaves the file's old tail in place.
    ASSERT_EQ(bytes.size(), longer.size()) << "the file is not shortened";
    EXPECT_EQ(bytes.substr(0, shorter.size()), shorter);
    // The leftover bytes are exactly the end of the first save.
    EXPECT_EQ(bytes.substr(shorter.size()), longer.substr(shorter.size()));

    Settings settings;
    LoadSettings(settings);
    // The loader stops after seven lines, so the old tail never reaches the values read.
    EXPECT_EQ(settings.listIndex, (Lists{0, -1, 0, 2, 0, 1}));
    EXPECT_EQ(settings.playerName, "Bo");
}

TEST(SettingsFile, FailuresLeaveNothingHalfDone)
{
    WorkFolder folder;
    // A folder in the file's place can be neither read as settings nor written.
    fs::create_directory("Data.krm");
    Settings settings;
    // The failed save returns 0 and leaves the directory as it was.
    EXPECT_EQ(SaveSettings(DefaultSettings()), 0);
    EXPECT_TRUE(fs::is_directory("Data.krm"));
    fs::remove("Data.krm");

    // Deleting a missing file is quiet; deleting an existing one removes it.
    DeleteSettingsFile();
    PutFile("Data.krm", ScrambledLines({"2"}));
    DeleteSettingsFile();
    EXPECT_FALSE(fs::exists("Data.krm"));
    EXPECT_EQ(LoadSettings(settings), 0);
    // After deleting the file, loading returns 0 and gives the defaults.
    EXPECT_EQ(settings.listIndex, defaultListIndex);
}
