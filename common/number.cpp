/*
 * Parses number texts (optional sign, then "$" hex, "%" binary or decimal digits) into 64-bit
 * values and writes values back as decimal or upper-case hex; IntegerValue32 keeps only the low 32
 * bits of IntegerValue's result.
 */
#include "common/number.h"

namespace {
int DigitIn(char c, unsigned base)
{
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    // A digit is valid only below the base, so '2' in a "%" number gives -1 and ends the digits.
    return d >= 0 && static_cast<unsigned>(d) < base ? d : -1;
}
}

int64_t IntegerValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    unsigned base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i < text.size() && text[i] == '%') {
        base = 2;
        ++i;
    }
    // Unsigned arithmetic wraps without undefined behaviour on very long digit runs.
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = DigitIn(text[i], base);
        if (d < 0) break;
        // For "$1F": 1, then 1 * 16 + 15 = 31.
        value = value * base + static_cast<unsigned>(d);
    }
    // Negating in unsigned form wraps: for "-5", 0 - 5 gives 2^64 - 5, which the cast turns into
    // -5.
    return static_cast<int64_t>(negative ? 0 - value : value);
}

int32_t IntegerValue32(std::string_view text)
{
    // For "$1FFFFFFFF", the low 32 bits are 0xFFFFFFFF, which reads as -1.
    return static_cast<int32_t>(static_cast<uint32_t>(IntegerValue(text)));
}

std::string IntegerText(int64_t value)
{
    return std::to_string(value);
}

std::string HexText(uint64_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The loop runs at least once, so zero gives "0".
    do {
        text.insert(text.begin(), digits[value & 15]);
        value >>= 4;
    } while (value != 0);
    return text;
}
