#pragma once
// Windows-1252 is the encoding of every stored text and file name; the screen, Qt and the
// Linux file system speak UTF-8. Convert at the edges only.
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// Characters without a Windows-1252 byte, and malformed UTF-8, become the replacement ("?"):
// overlong forms, surrogates, code points above U+10FFFF, stray continuation bytes and cut-off
// characters are malformed; each longest part of a character that could still have been
// completed, or else each single byte, gives one replacement.
std::string Utf8ToCp1252(std::string_view text, char replacement = '?');
// The system's file name ("files\schließen.bmp" in Windows-1252) as a path on this platform.
std::string MapPath(std::string_view systemName);
