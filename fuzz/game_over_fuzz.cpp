// The game over reading "DataG.krm": the input's first four bytes are the game's total points,
// the rest the record file found. The record is written exactly when the stored points (third
// line, as the launcher reads them too) are below the game's; the file is then the new record,
// else untouched, and no temporary file stays behind.
#include "fuzz/fuzz_target.h"
#include "game/game_over.h"
#include "launcher/record_panel.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterWorkFolder();
    if (size < 4) return 0;
    GameState state;
    std::memcpy(&state.totalPoints, data, 4);
    state.playerName = "Fuzz";
    state.kills = 12;
    state.level = 3;
    state.weaponLevel = 2;
    const std::string before(AsText(data + 4, size - 4));
    WriteWorkFile(recordFileName, before);

    LastGame stored;
    FUZZ_CHECK(ReadLastGame(stored) == 1);
    FUZZ_CHECK(ReadWorkFile(recordFileName) == before);

    const int32_t written = KeepRecord(state);
    FUZZ_CHECK(written == (stored.score < state.totalPoints ? 1 : 0));
    FUZZ_CHECK(ReadWorkFile(recordFileName) == (written ? RecordFileContent(state) : before));
    FUZZ_CHECK(WorkFolderNames() == std::vector<std::string>{recordFileName});
    return 0;
}
