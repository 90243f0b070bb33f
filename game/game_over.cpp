#include "game/game_over.h"

#include "common/codec.h"
#include "common/cp1252.h"
#include "common/number.h"
#include "common/replace_file.h"
#include "common/text_file.h"
#include "media/media.h"

#include <filesystem>

namespace {
constexpr int32_t kRecordFile = 2;
constexpr const char* kRecordName = "DataG.krm";

// Points on line 3 of the record file; 0 when it holds no number or has fewer lines.
int32_t StoredPoints()
{
    int32_t points = 0;
    int32_t lineNumber = 0;
    do {
        const std::string line = fileReadLine(kRecordFile);
        if (++lineNumber == 3) points = IntegerValue32(DecodeText(line, codecKey));
    } while (fileEof(kRecordFile) == 0);
    fileClose(kRecordFile);
    return points;
}

// A regular file at the record's name, or something that cannot be looked at. A FIFO or a device
// there holds no record and is replaced like a missing file.
bool RecordFileExists()
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(MapPath(kRecordName), error);
    return !std::filesystem::status_known(status) || std::filesystem::is_regular_file(status);
}
}

std::string GameOverText(int32_t kills, int32_t totalPoints)
{
    return "Die feindlichen Truppen haben dein Lager \xFC"
           "berrannt!\nDu konntest vorher aber noch " +
           IntegerText(kills) + " von ihnen t\xF6ten!\n\nDu hast eine Gesamtpunktzahl von " +
           IntegerText(totalPoints) + " erreicht!";
}

std::string RecordFileContent(const GameState& state)
{
    std::string content;
    for (const std::string& plain : {state.playerName, IntegerText(state.kills), IntegerText(state.totalPoints),
                                     IntegerText(state.level), IntegerText(state.weaponLevel)}) {
        content += EncodeText(plain, codecKey);
        content += "\r\n";
    }
    return content;
}

int32_t KeepRecord(const GameState& state)
{
    if (fileOpenRead(kRecordFile, kRecordName) != 0) {
        if (StoredPoints() >= state.totalPoints) return 0;
    } else if (RecordFileExists()) {
        return 0;  // unreadable: overwriting it could lose a better record
    }
    return ReplaceFileWhole(kRecordName, RecordFileContent(state));
}

void GameOver()
{
    const int32_t kills = game.kills;
    const int32_t totalPoints = game.totalPoints;
    screenClose();
    messageBox("Schade...", GameOverText(kills, totalPoints));
    KeepRecord(game);
}
