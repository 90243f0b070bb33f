/*
 * Turns the bytes of a version file into its version text: the first line, without a byte-order
 * mark.
 */
#include "launcher/version_text.h"

std::string_view WithoutByteOrderMark(std::string_view line)
{
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (line.substr(0, byteOrderMark.size()) == byteOrderMark) line.remove_prefix(byteOrderMark.size());
    return line;
}

std::optional<std::string> VersionTextOf(std::string_view bytes)
{
    // The explicit length of 3 keeps the zero byte among the stops; a plain C string would end
    // before it.
    const size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3));
    // For example, 65536 bytes with no CR, LF or zero byte give nothing, while 100 such bytes give
    // all 100.
    if (end == std::string_view::npos && bytes.size() >= static_cast<size_t>(versionFileLimit)) return std::nullopt;
    return std::string(WithoutByteOrderMark(bytes.substr(0, end)));
}
