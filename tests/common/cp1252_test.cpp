#include "common/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, ConvertsBothWays)
{
    EXPECT_EQ(Cp1252ToUtf8("Aufl\xF6sung:"), "Auflösung:");
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9F"), "€Ÿ");
    EXPECT_EQ(Utf8ToCp1252("Zurück €"), "Zur\xFC" "ck \x80");
    // No Windows-1252 byte, or malformed UTF-8: "?".
    EXPECT_EQ(Utf8ToCp1252("a\xE2\x82"), "a??");
    EXPECT_EQ(Utf8ToCp1252("日本"), "??");
    EXPECT_EQ(Utf8ToCp1252("\xFF"), "?");
    EXPECT_EQ(Utf8ToCp1252("a日", '\0'), std::string("a\0", 2));
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << b;
    }
}

TEST(Cp1252, MapsSystemFileNames)
{
    EXPECT_EQ(MapPath("files\\schlie\xDF" "en.bmp"), "files/schließen.bmp");
    EXPECT_EQ(MapPath("Data.krm"), "Data.krm");
}
