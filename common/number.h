#pragma once
// The number rule and the texts of numbers that both programs use for their files.
#include <cstdint>
#include <string>
#include <string_view>

// Skips leading blanks and tabs, takes an optional sign, then "$" hex digits, "%" binary
// digits or decimal digits up to the first character that doesn't fit; no digits give 0.
// The value is formed in 64-bit two's complement: digits beyond its range wrap around silently.
int64_t IntegerValue(std::string_view text);
// What a 32-bit variable keeps of IntegerValue: its low 32 bits.
int32_t IntegerValue32(std::string_view text);

// Signed decimal, "-" before negatives, no padding or plus sign.
std::string IntegerText(int64_t value);
// Upper-case hex digits, no prefix, no leading zeros, "0" for zero.
std::string HexText(uint64_t value);
