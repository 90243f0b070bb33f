#pragma once
// Reads a media file whole by its system name (Windows-1252, backslashes).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Nothing for a missing or unreadable file or one larger than the limit. May throw
// std::bad_alloc; the loaders turn that into a failed load.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view systemName, std::size_t limit);
