#pragma once
// The settings file "Data.krm": seven scrambled lines, the indices of lists 31 to 36 and the
// player name. The game reads only the first line (the resolution).
#include <array>
#include <cstdint>
#include <string>

inline constexpr const char* settingsFileName = "Data.krm";
inline constexpr int settingsListCount = 6;

struct Settings {
    // Selected entry of lists 31 to 36 in turn; -1 means no selection.
    std::array<int32_t, settingsListCount> listIndex{};
    std::string playerName;  // Windows-1252
};

// The entries each list starts with when there is no file: 31: 1, 32: 1, 33: 0, 34: 2, 35: 0, 36: 1.
inline constexpr std::array<int32_t, settingsListCount> defaultListIndex{1, 1, 0, 2, 0, 1};
inline constexpr const char* defaultPlayerName = "Unknown";

Settings DefaultSettings();

// Reads the file from its first line, opened read-only and never created. Exactly seven lines
// are read without an end-of-file test, so missing lines read as empty (index 0, empty name).
// Returns 0 and leaves the defaults in `settings` when the file can't be opened, else 1.
int32_t LoadSettings(Settings& settings);

// The bytes a save leaves in the file: the seven lines, then the old file's tail after them.
std::string SettingsFileBytes(const Settings& settings);

// Writes the seven lines from the start of the file, which is created when missing and not
// shortened when longer (the old tail after the seventh line is never read). The file is
// replaced whole (see ReplaceFileWhole), so it is always either the old or the new settings.
// 1 on success.
int32_t SaveSettings(const Settings& settings);

// Removes the file; a missing file is not an error.
void DeleteSettingsFile();
