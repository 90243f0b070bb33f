#include "launcher/settings_file.h"

#include "common/codec.h"
#include "common/cp1252.h"
#include "common/number.h"
#include "common/read_file.h"
#include "common/replace_file.h"
#include "common/text_file.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr int32_t settingsFile = 31;  // file number, after the id of the first settings list
// The old tail is never read; a file larger than this loses it rather than being copied.
constexpr std::uintmax_t tailLimit = 1 << 20;

// The old file's bytes from `from` on: empty when it is shorter, not a regular file, or larger
// than tailLimit.
std::string OldTail(std::size_t from)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(MapPath(settingsFileName), error)) return "";
    const auto bytes = ReadWholeFile(settingsFileName, tailLimit);
    if (!bytes || bytes->size() <= from) return "";
    return std::string(bytes->begin() + static_cast<std::ptrdiff_t>(from), bytes->end());
}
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

std::string SettingsFileBytes(const Settings& settings)
{
    std::string content;
    for (int32_t index : settings.listIndex) content += EncodeText(IntegerText(index), codecKey) + "\r\n";
    content += EncodeText(settings.playerName, codecKey) + "\r\n";
    // The bytes that writing over the start of the old file gives, its tail kept.
    content += OldTail(content.size());
    return content;
}

int32_t SaveSettings(const Settings& settings)
{
    // Replaced whole, so a save cut off half-way (the process killed, the power gone) leaves the
    // old settings instead of a line of new bytes over old ones.
    return ReplaceFileWhole(settingsFileName, SettingsFileBytes(settings));
}

void DeleteSettingsFile()
{
    std::remove(MapPath(settingsFileName).c_str());
}
