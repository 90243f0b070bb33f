/*
 * Reads the last-game record and the installed version through numbered file slots, then builds
 * the panel text from them. The record's lines are decoded with codecKey, while the version file
 * is read as plain text.
 */
#include "launcher/record_panel.h"
#include "launcher/version_text.h"

#include "common/codec.h"
#include "common/number.h"
#include "common/text_file.h"

namespace {
constexpr int32_t recordFile = 41;
constexpr int32_t versionFile = 42;

// Opened for reading and writing so a missing file is created; a file that exists but is not
// writable is still read.
int32_t OpenCreatingMissing(int32_t number, const char* name)
{
    return fileOpen(number, name) || fileOpenRead(number, name);
}
}

int32_t ReadLastGame(LastGame& game)
{
    if (!OpenCreatingMissing(recordFile, recordFileName)) return 0;
    int32_t lineNumber = 0;
    // The counter is raised before the switch, so the first line read is case 1. The loop stops
    // after the fifth line or at end of file, so a three-line file sets the name, kills and score
    // and leaves the level and weapon level as they were.
    do {
        const std::string line = DecodeText(fileReadLine(recordFile), codecKey);
        switch (++lineNumber) {
        case 1: game.playerName = line; break;
        case 2: game.kills = IntegerValue32(line); break;
        case 3: game.score = IntegerValue32(line); break;
        case 4: game.level = IntegerValue32(line); break;
        case 5: game.weaponLevel = IntegerValue32(line); break;
        default: break;
        }
    } while (lineNumber < 5 && !fileEof(recordFile));
    // Reached only when the open succeeded, so each opened slot is closed again.
    fileClose(recordFile);
    return 1;
}

int32_t ReadInstalledVersion(int32_t& version)
{
    if (!OpenCreatingMissing(versionFile, localVersionFileName)) return 0;
    // A leading byte order mark is stripped before parsing, so a file saved with one still yields
    // its number.
    version = IntegerValue32(WithoutByteOrderMark(fileReadLine(versionFile)));
    fileClose(versionFile);
    return 1;
}

int32_t ReadDisplayVersion()
{
    int32_t version = 0;
    // The return value is ignored: when the file can't be opened, version keeps its starting 0.
    ReadInstalledVersion(version);
    return version;
}

std::string PanelText(const LastGame& game, int32_t displayVersion)
{
    // The player name is framed as ">name<" and keeps its Windows-1252 bytes unconverted.
    return "Gameversion: " + IntegerText(displayVersion) + "\nLauncherversion: " + launcherVersion +
           "\n\nLast game:\n\n>" + game.playerName + "<\nScore: " + IntegerText(game.score) +
           "\nKills: " + IntegerText(game.kills) + "\nLevel: " + IntegerText(game.level) +
           "\nWeapon's level: " + IntegerText(game.weaponLevel);
}
