// The files the Windows launcher's tests read and expect (tests/launcher_win32/data) are what
// the Linux programs write: the record the Linux game keeps and the settings the Linux launcher
// saves, byte for byte. So the Windows launcher is held to the same bytes.
#include "game/game_over.h"
#include "launcher/settings_file.h"
#include "work_folder.h"

#include <gtest/gtest.h>

namespace {
const std::string data = KROM_WINDOWS_TEST_DATA;
}

TEST(FilesForWindows, RecordIsWhatTheLinuxGameWrites)
{
    const std::string expected = FileBytes(data + "/DataG.krm");
    WorkFolder folder;
    GameState state;
    state.playerName = "J\xF6rg & <Anna>";
    state.kills = 12;
    state.totalPoints = 1800;
    state.level = 3;
    state.weaponLevel = 2;
    ASSERT_EQ(KeepRecord(state), 1);
    EXPECT_EQ(FileBytes("DataG.krm"), expected);
}

TEST(FilesForWindows, SettingsAreWhatTheLinuxLauncherSaves)
{
    const std::string expected = FileBytes(data + "/Data.krm");
    WorkFolder folder;
    ASSERT_EQ(SaveSettings(Settings{{2, 1, 0, 2, 0, 1}, "J\xF6rg"}), 1);
    EXPECT_EQ(FileBytes("Data.krm"), expected);
}
