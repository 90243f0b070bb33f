#pragma once
// Reads a file whole into memory, up to a limit the caller chooses, so a file that claims or
// grows to gigabytes fails the read instead of the process.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// By its system name (Windows-1252, backslashes). Nothing for a missing or unreadable file or
// one larger than the limit. May throw std::bad_alloc; the media loaders turn that into a failed load.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view systemName, std::size_t limit);
// The same for a path already in this platform's form, such as a command-line argument.
std::optional<std::vector<uint8_t>> ReadWholeFileAtPath(const std::string& path, std::size_t limit);
