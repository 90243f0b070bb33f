// What the page shows before a game: the last game's record and the settings the player can
// change (the screen and the name), read and written by the launcher's own rules. The page's
// script calls these between games, while the game itself is not running.
#include "common/cp1252.h"
#include "launcher/record_panel.h"
#include "launcher/settings_file.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
// The text handed to the page, kept until the next call.
std::string answer;

const char* Answer(const std::string& cp1252)
{
    answer = Cp1252ToUtf8(cp1252);
    return answer.c_str();
}
}

extern "C" {

// The panel's record lines ("Last game:" to "Weapon's level: ") as UTF-8. A missing record reads
// as the launcher's empty one and is not created: the game writes its first record itself.
EMSCRIPTEN_KEEPALIVE const char* KromPageRecordText()
{
    LastGame last;
    std::error_code error;
    if (std::filesystem::exists(MapPath(recordFileName), error)) ReadLastGame(last);
    const std::string text = PanelText(last, 0);
    return Answer(text.substr(text.find("Last game:")));
}

// The saved screen (the first list's index, -1 without a file) and name, as "INDEX\nNAME".
EMSCRIPTEN_KEEPALIVE const char* KromPageSettings()
{
    Settings settings;
    const bool loaded = LoadSettings(settings) != 0;
    return Answer(std::to_string(loaded ? settings.listIndex[0] : -1) + "\n" + settings.playerName);
}

// The bytes "Data.krm" holds once the screen's index and the name (UTF-8, freed here) are saved
// over what it holds now, KromPageAnswerSize() of them; the page writes them to its storage.
EMSCRIPTEN_KEEPALIVE const char* KromPageSettingsFile(int screenIndex, char* name)
{
    Settings settings;
    LoadSettings(settings);
    settings.listIndex[0] = screenIndex;
    settings.playerName = Utf8ToCp1252(name);
    std::free(name);
    answer = SettingsFileBytes(settings);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int KromPageAnswerSize()
{
    return static_cast<int>(answer.size());
}
}
