// The launcher's record reader: any "DataG.krm" reads, and the record the game would write of
// what was read reads back the same; the panel text shows it.
#include "fuzz/fuzz_target.h"
#include "game/game_over.h"
#include "launcher/record_panel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterWorkFolder();
    WriteWorkFile(recordFileName, AsText(data, size));

    LastGame read;
    FUZZ_CHECK(ReadLastGame(read) == 1);
    FUZZ_CHECK(read.playerName.find('\0') == std::string::npos);
    FUZZ_CHECK(read.playerName.size() <= size / 2);
    FUZZ_CHECK(PanelText(read, 0).find(">" + read.playerName + "<") != std::string::npos);

    GameState state;
    state.playerName = read.playerName;
    state.kills = read.kills;
    state.totalPoints = read.score;
    state.level = read.level;
    state.weaponLevel = read.weaponLevel;
    WriteWorkFile(recordFileName, RecordFileContent(state));
    LastGame again;
    FUZZ_CHECK(ReadLastGame(again) == 1);
    FUZZ_CHECK(again.playerName == read.playerName && again.kills == read.kills && again.score == read.score &&
               again.level == read.level && again.weaponLevel == read.weaponLevel);
    return 0;
}
