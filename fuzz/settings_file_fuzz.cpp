// The launcher's settings reader: any "Data.krm" loads, and what was loaded is saved and loaded
// again unchanged (the save writes over the start of the file without shortening it), with the
// game reading the same first value.
#include "fuzz/fuzz_target.h"
#include "game/startup.h"
#include "launcher/settings_file.h"

namespace {
bool Same(const Settings& a, const Settings& b)
{
    return a.listIndex == b.listIndex && a.playerName == b.playerName;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterWorkFolder();
    const std::string_view bytes = AsText(data, size);
    WriteWorkFile(settingsFileName, bytes);

    Settings loaded;
    FUZZ_CHECK(LoadSettings(loaded) == 1);
    FUZZ_CHECK(loaded.playerName.find('\0') == std::string::npos);
    FUZZ_CHECK(loaded.playerName.size() <= size / 2);

    FUZZ_CHECK(SaveSettings(loaded) == 1);
    Settings again;
    FUZZ_CHECK(LoadSettings(again) == 1);
    FUZZ_CHECK(Same(loaded, again));
    FUZZ_CHECK(ReadScreenSetting() == loaded.listIndex[0]);
    FUZZ_CHECK(WorkFolderNames() == std::vector<std::string>{settingsFileName});
    return 0;
}
