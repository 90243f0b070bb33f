#include "launcher/settings_file.h"

#include "common/codec.h"
#include "common/cp1252.h"
#include "common/number.h"
#include "common/text_file.h"

#include <cstdio>

namespace {
constexpr int32_t settingsFile = 31; // file number, after the id of the first settings list
}

Settings DefaultSettings()
{
    return Settings{defaultListIndex, defaultPlayerName};
}

int32_t LoadSettings(Settings& settings)
{
    settings = DefaultSettings();
    if (!fileOpenRead(settingsFile, settingsFileName)) return 0;
    for (int32_t& index : settings.listIndex)
        index = IntegerValue32(DecodeText(fileReadLine(settingsFile), codecKey));
    settings.playerName = DecodeText(fileReadLine(settingsFile), codecKey);
    fileClose(settingsFile);
    return 1;
}

int32_t SaveSettings(const Settings& settings)
{
    if (!fileOpen(settingsFile, settingsFileName)) return 0;
    int32_t ok = 1;
    for (int32_t index : settings.listIndex)
        ok &= fileWriteLine(settingsFile, EncodeText(IntegerText(index), codecKey));
    ok &= fileWriteLine(settingsFile, EncodeText(settings.playerName, codecKey));
    ok &= fileClose(settingsFile);
    return ok;
}

void DeleteSettingsFile()
{
    std::remove(MapPath(settingsFileName).c_str());
}
