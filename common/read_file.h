#pragma once
// Reads a file whole into memory, up to a limit the caller chooses, so a file that claims or
// grows to gigabytes fails the read instead of the process.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// By its system name (Windows-1252, backslashes). Nothing for a missing or unreadable file or
// one larger than the limit. May throw std::bad_alloc; the media loaders turn that into a failed load.
std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view systemName, std::size_t limit);
// The same for a path already in this platform's form, such as a command-line argument.
std::optional<std::vector<uint8_t>> ReadWholeFileAtPath(const std::string& path, std::size_t limit);

// The bytes of an open file from its start, up to the limit; nothing when it can't be read or
// holds more. Moves the file's offset.
std::optional<std::vector<uint8_t>> ReadFromStart(int fd, std::size_t limit);

// Hands a file to `take` in pieces of at most 1 MiB, in order, so a large file is worked through
// without being held whole. False when the file can't be opened or read, holds more than
// `limit` bytes, or `take` returned false (which stops the reading at once).
bool ReadFileInPieces(const std::string& path, std::size_t limit,
                      const std::function<bool(const uint8_t* piece, std::size_t size)>& take);
// The same for an open file, from its start: the bytes of the very file the descriptor holds,
// whatever its name has come to mean meanwhile. Moves the file's offset.
bool ReadPiecesFromStart(int fd, std::size_t limit,
                         const std::function<bool(const uint8_t* piece, std::size_t size)>& take);
