/*
 * Converts between Windows-1252 bytes and UTF-16 with the two-call pattern of the Win32 conversion
 * functions: one call measures the length, the second fills the string.
 */
#include "launcher/win32/wide_text.h"

#include <windows.h>

namespace {
constexpr UINT windows1252 = 1252;
}

std::wstring Wide(std::string_view cp1252)
{
    // An empty input returns empty at once, since the conversion functions fail on a length of
    // zero.
    if (cp1252.empty()) return {};
    const int size = static_cast<int>(cp1252.size());
    // The first call measures in UTF-16 units and writes nothing.
    const int length = MultiByteToWideChar(windows1252, 0, cp1252.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(windows1252, 0, cp1252.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // No best fit: a character Windows-1252 lacks is "?", never a look-alike letter.
    const int length =
        WideCharToMultiByte(windows1252, WC_NO_BEST_FIT_CHARS, text.data(), size, nullptr, 0, "?", nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(windows1252, WC_NO_BEST_FIT_CHARS, text.data(), size, narrow.data(), length, "?", nullptr);
    return narrow;
}

std::wstring WideLines(std::string_view cp1252)
{
    std::wstring lines;
    for (wchar_t c : Wide(cp1252)) {
        // Example: "a\nb" becomes "a\r\nb". An existing "\r\n" becomes "\r\r\n".
        if (c == L'\n') lines += L'\r';
        lines += c;
    }
    return lines;
}
