/*
 * Derives numbered file contents from k alone, so a given k always yields the same record state,
 * settings and program bytes. Stepping k changes the counts, the name's letters and usually its
 * length, and the program's size and filler.
 */
#include "tests/reliability/file_versions.h"

namespace {
// A name whose length and letters change with k.
std::string NameOf(int32_t k)
{
    std::string name = "Spieler " + std::to_string(k) + " ";
    // Adds k % 37 letters, starting k letters past 'a' modulo 26: k = 40 adds "opq".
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
    // Every fourth name is long enough to take the file past a page of 4096 bytes.
    if (k % 4 == 0) settings.playerName += std::string(2100 + k % 300, static_cast<char>('A' + k % 26));
    return settings;
}

std::string ProgramVersion(int32_t k)
{
    std::string program = "#!/bin/sh\necho version " + std::to_string(k) + "\nexit 0\n";
    // 64 KB plus k % 257 KB: k = 300 gives 107 KB, or 109568 bytes.
    const size_t size = (64 + static_cast<size_t>(k % 257)) * 1024;
    // Each filler byte is the top byte of a state multiplied and incremented every step from a
    // seed taken from k, so the filler changes with k.
    uint32_t state = static_cast<uint32_t>(k) * 2654435761u + 1;
    while (program.size() < size) {
        state = state * 1103515245u + 12345u;
        program += static_cast<char>(state >> 24);
    }
    return program;
}
