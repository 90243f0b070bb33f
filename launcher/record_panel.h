#pragma once
// The last-game panel of the main layout: the record of the last game from "DataG.krm", the
// installed version from "LocVersion.txt", and the text made of both.
#include <cstdint>
#include <string>

inline constexpr const char* recordFileName = "DataG.krm";
inline constexpr const char* localVersionFileName = "LocVersion.txt";
inline constexpr const char* launcherVersion = "1.0.1";

// The values kept from one build of the main layout to the next; a file that can't be read
// leaves them as they were.
struct LastGame {
    std::string playerName;  // Windows-1252
    int32_t kills = 0;
    int32_t score = 0;
    int32_t level = 0;
    int32_t weaponLevel = 0;
};

// Reads the five scrambled lines of "DataG.krm" (created empty when missing); later lines don't
// matter, and a value whose line is missing keeps its value. 0 when the file can't be
// opened at all, else 1.
int32_t ReadLastGame(LastGame& game);

// The number on the first line of "LocVersion.txt" (plain text, created empty when missing);
// 0 when it can't be opened or holds no number.
int32_t ReadDisplayVersion();
// The same number into `version`; 0 and `version` untouched when the file can't be opened.
int32_t ReadInstalledVersion(int32_t& version);

// The ten lines of the panel, in Windows-1252; the score comes before the kills.
std::string PanelText(const LastGame& game, int32_t displayVersion);
