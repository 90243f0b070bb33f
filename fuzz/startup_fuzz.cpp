// The game's start-up reading "Data.krm": the value is the number of the decoded first line, the
// same the launcher's settings reader takes as the first list's index, and always picks one of
// the three screens.
#include "common/codec.h"
#include "common/number.h"
#include "fuzz/fuzz_target.h"
#include "game/startup.h"
#include "launcher/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterWorkFolder();
    const std::string_view bytes = AsText(data, size);
    WriteWorkFile("Data.krm", bytes);

    const std::optional<int32_t> setting = ReadScreenSetting();
    FUZZ_CHECK(setting.has_value());
    const std::string_view firstLine = bytes.substr(0, bytes.find_first_of(std::string_view("\r\n\0", 3)));
    FUZZ_CHECK(*setting == IntegerValue32(DecodeText(firstLine, codecKey)));

    Settings settings;
    FUZZ_CHECK(LoadSettings(settings) == 1);
    FUZZ_CHECK(settings.listIndex[0] == *setting);

    const ScreenChoice screen = ScreenForSetting(setting);
    if (*setting == 1) FUZZ_CHECK(screen.width == 1024 && screen.height == 768 && screen.enemySpeed == 1);
    else if (*setting == 2) FUZZ_CHECK(screen.width == 1680 && screen.height == 1050 && screen.enemySpeed == 2);
    else FUZZ_CHECK(screen.width == 800 && screen.height == 600 && screen.enemySpeed == 1);
    FUZZ_CHECK(ScreenOfMode(screen.screenMode).width == screen.width);
    FUZZ_CHECK(ScreenOfMode(screen.screenMode).height == screen.height);
    return 0;
}
