#include "tests/reliability/file_versions.h"

namespace {
// A name whose length and letters change with k.
std::string NameOf(int32_t k)
{
    std::string name = "Spieler " + std::to_string(k) + " ";
    for (int32_t i = 0; i < k % 37; ++i) name += static_cast<char>('a' + (k + i) % 26);
    return name;
}
}

GameState RecordVersion(int32_t k)
{
    GameState state;
    state.playerName = NameOf(k);
    state.kills = k * 3;
    state.totalPoints = k;
    state.level = 1 + k % 25;
    state.weaponLevel = 1 + k % 9;
    return state;
}

Settings SettingsVersion(int32_t k)
{
    Settings settings;
    for (int32_t i = 0; i < settingsListCount; ++i) settings.listIndex[i] = (k * (i + 7)) % 1000 - i;
    settings.playerName = NameOf(k);
    return settings;
}
