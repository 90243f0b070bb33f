#pragma once
// The version text of "Version.txt" and "LocVersion.txt": the file's first line, which the
// number rule reads, which "LocVersion.txt" keeps and which the signature of an update covers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A version file is read up to this size; its first line counts only when it ends within it.
inline constexpr int64_t versionFileLimit = 64 * 1024;

// The line without a leading UTF-8 byte-order mark: editors put one before the number, and
// the number rule would read the line as 0 behind it.
std::string_view WithoutByteOrderMark(std::string_view line);

// The version text of a version file's bytes: its first line (up to CR, LF or a zero byte) less
// a byte-order mark. Nothing when the bytes fill the whole versionFileLimit and the first line
// does not end within them: it may go on beyond what was read.
std::optional<std::string> VersionTextOf(std::string_view bytes);
