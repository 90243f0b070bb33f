#include "common/cp1252.h"

#include <cstdint>

namespace {
// Code points of bytes 0x80 to 0x9F; 0 marks the five bytes that Windows-1252 leaves unused,
// which are kept as the C1 control of the same value so that no byte is lost.
const char32_t high[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t CodePointOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && high[byte - 0x80] != 0) return high[byte - 0x80];
    return byte;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char ByteOf(char32_t cp, char replacement)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        const char32_t mapped = high[i] != 0 ? high[i] : 0x80 + i;
        if (mapped == cp) return static_cast<char>(0x80 + i);
    }
    return replacement;
}

// Bytes allowed after a lead byte in well-formed UTF-8 (Unicode table 3-7): the second byte's
// range excludes overlong forms, surrogates and code points above U+10FFFF.
struct LeadRule {
    int length;
    unsigned char secondLow, secondHigh;
};

LeadRule RuleOf(unsigned char lead)
{
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};  // C0, C1, F5 to FF, and continuation bytes never start a character
}

// How many bytes at `at` continue a character correctly, the lead byte included.
size_t ValidPrefix(std::string_view text, size_t at)
{
    const LeadRule rule = RuleOf(static_cast<unsigned char>(text[at]));
    if (rule.length == 0) return 0;
    size_t n = 1;
    while (n < static_cast<size_t>(rule.length) && at + n < text.size()) {
        const unsigned char next = static_cast<unsigned char>(text[at + n]);
        const unsigned char low = n == 1 ? rule.secondLow : 0x80;
        const unsigned char high = n == 1 ? rule.secondHigh : 0xBF;
        if (next < low || next > high) break;
        ++n;
    }
    return n;
}

char32_t Decode(std::string_view character)
{
    const unsigned char lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return lead;
    char32_t cp = lead & (0x7F >> character.size());
    for (size_t k = 1; k < character.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
    return cp;
}
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) AppendUtf8(out, CodePointOf(c));
    return out;
}

std::string Utf8ToCp1252(std::string_view text, char replacement)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = ValidPrefix(text, i);
        if (length == 0 || length != static_cast<size_t>(RuleOf(static_cast<unsigned char>(text[i])).length)) {
            // One replacement for the longest start of a character that could still have been
            // completed, or for the one byte that can start none.
            out += replacement;
            i += length == 0 ? 1 : length;
            continue;
        }
        out += ByteOf(Decode(text.substr(i, length)), replacement);
        i += length;
    }
    return out;
}

std::string MapPath(std::string_view systemName)
{
    std::string slashed(systemName);
    for (char& c : slashed)
        if (c == '\\') c = '/';
    return Cp1252ToUtf8(slashed);
}
