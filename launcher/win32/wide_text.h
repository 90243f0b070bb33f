#pragma once
// Windows-1252, the system's texts and file names, to and from the UTF-16 of the Win32 calls.
#include <string>
#include <string_view>

std::wstring Wide(std::string_view cp1252);
// Characters without a Windows-1252 byte become "?".
std::string Narrow(std::wstring_view text);
// The same, with each "\n" made a "\r\n" line break, as edit-style controls want it.
std::wstring WideLines(std::string_view cp1252);
