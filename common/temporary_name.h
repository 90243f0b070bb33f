#pragma once
// The names of the temporaries a whole-file replace makes beside a file, the same on every
// platform: ".NAME.<twelve hex digits>.tmp" in NAME's folder, so a sweep knows a leftover by its
// name alone. Names here are system names (Windows-1252, either separator).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Where the last folder separator of a system name ends; 0 when the name has no folder part.
size_t BaseStart(std::string_view name);

// The temporary's system name for `name`, its suffix made from `randomBits`.
std::string TemporaryName(std::string_view name, uint64_t randomBits);

// What every temporary's base name for `name` starts with: ".NAME.".
std::string TemporaryPrefix(std::string_view name);

// Whether a folder entry's base name is a temporary's: `prefix`, twelve hex digits, ".tmp".
bool IsTemporaryName(std::string_view entryName, std::string_view prefix);

// Bits for a suffix when the system's random source fails: the clock, the process and a
// counter, so two tries never repeat.
uint64_t FallbackRandomBits(uint64_t processId);
