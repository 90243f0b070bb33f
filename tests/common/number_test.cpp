/*
 * Checks the number rules against a table: IntegerValue reads an optional sign after spaces or
 * tabs (not a newline), then "$" hex, "%" binary or decimal digits up to the first that doesn't
 * fit, and IntegerValue32 keeps the low 32 bits.
 */
#include "common/number.h"

#include <gtest/gtest.h>

TEST(Number, RuleOverTexts)
{
    struct Case {
        const char* text;
        int64_t value;
        int32_t low32;
    };
    // 4294967297 is 2^32 + 1, so its low 32 bits give 1; 2147483648 is 2^31, which as a signed
    // 32-bit value is INT32_MIN.
    const Case cases[] = {
        {"$ff", 255, 255},
        {"$FF", 255, 255},
        {"%101", 5, 5},
        {"-12abc", -12, -12},
        {" \t+7", 7, 7},
        {"", 0, 0},
        {"abc", 0, 0},
        {"-", 0, 0},
        {"$", 0, 0},
        {"1.5", 1, 1},
        {"%12", 1, 1},
        {"\n5", 0, 0},
        {"4294967297", 4294967297LL, 1},
        {"2147483648", 2147483648LL, INT32_MIN},
        {"-$10", -16, -16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntegerValue(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(IntegerValue32(c.text), c.low32) << '"' << c.text << '"';
    }
    // A very long run of digits wraps instead of overflowing.
    IntegerValue(std::string(500, '9'));
}

TEST(Number, Texts)
{
    EXPECT_EQ(IntegerText(0), "0");
    EXPECT_EQ(IntegerText(-42), "-42");
    EXPECT_EQ(IntegerText(1234567), "1234567");
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(10), "A");
    EXPECT_EQ(HexText(255), "FF");
    EXPECT_EQ(HexText(0x1234ABCD), "1234ABCD");
}
