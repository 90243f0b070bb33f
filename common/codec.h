#pragma once
// Scrambled-text codec of the two data files: two upper-case hex digits per byte,
// chained from 255 and combined with a fixed key. Texts are byte strings (Windows-1252).
#include <string>
#include <string_view>

// The key both programs carry; files written with it are readable only with it.
extern const std::string codecKey;

std::string EncodeText(std::string_view plain, std::string_view key);
// Never fails: any character is mapped to a digit value, a pair giving plain byte 0 adds
// nothing, and the last digit of an odd-length text is ignored.
std::string DecodeText(std::string_view scrambled, std::string_view key);
