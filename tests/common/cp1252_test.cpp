#include "common/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, ConvertsBothWays)
{
    EXPECT_EQ(Cp1252ToUtf8("Aufl\xF6sung:"), "Auflösung:");
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F"), "€Ÿ");
    EXPECT_EQ(Utf8ToCp1252("Zurück €"), "Zur\xFC"
                                        "ck \x80");
    // No Windows-1252 byte, or malformed UTF-8: "?".
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x82"), "a?");  // one cut-off character, one replacement
    EXPECT_EQ(Utf8ToCp1252("日本"), "??");
    EXPECT_EQ(Utf8ToCp1252("\xFF"), "?");
    EXPECT_EQ(Utf8ToCp1252("a日", '\0'), std::string("a\0", 2));
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

TEST(Cp1252, MalformedUtf8BecomesTheReplacement)
{
    // Expected texts from Python's own decoder ("replace" gives one U+FFFD per longest start of a
    // character that could still be completed), each character then taken to Windows-1252.
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"\xC0\x80", "??"},       // overlong zero
        {"\xC1\x81", "??"},       // overlong "A"
        {"\xE0\x80\x80", "???"},  // overlong in three bytes
        {"\xE0\x9F\xBF", "???"},
        {"\xF0\x80\x80\x80", "????"},  // overlong in four bytes
        {"\xF0\x8F\xBF\xBF", "????"},
        {"\xED\xA0\x80", "???"},  // surrogates
        {"\xED\xBF\xBF", "???"},
        {"\xF4\x90\x80\x80", "????"},  // above U+10FFFF
        {"\xF5\x80\x80\x80", "????"},
        {"\xFE\xFF", "??"},
        {"\x61\xE2\x82", "a?"},             // cut off at the end
        {"\xE2\x82\x61", "?a"},             // cut off by a plain character
        {"\xE2\x82\xE2\x82\xAC", "?\x80"},  // cut off by the next character
        {"\xF0\x9F\x98", "?"},
        {"\x80\xBF", "??"},  // continuation bytes without a lead
        {"\xC3", "?"},
        {"\xC3\xA4\xC3", "\xE4?"},
        // Well-formed edges next to the malformed ones.
        {"\xE2\x82\xAC", "\x80"},
        {"\xED\x9F\xBF", "?"},  // U+D7FF, just below the surrogates: no byte
        {"\xEE\x80\x80", "?"},
        {"\xF4\x8F\xBF\xBF", "?"},
        {"\xC2\x81", "\x81"},  // an unused byte travels as its C1 control
        {"\xC2\xA0", "\xA0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << testing::PrintToString(c.utf8);
    EXPECT_EQ(Utf8ToCp1252("\xC0\x80", '\0'), std::string(2, '\0')) << "never a real zero byte by decoding";
}

TEST(Cp1252, MapsSystemFileNames)
{
    EXPECT_EQ(MapPath("files\\schlie\xDF"
                      "en.bmp"),
              "files/schließen.bmp");
    EXPECT_EQ(MapPath("Data.krm"), "Data.krm");
}
