// The number rule: the texts the programs write read back as their values, blanks in front and a
// sign change nothing else, and the 32-bit value is the low half of the 64-bit one.
#include "common/number.h"
#include "fuzz/fuzz_target.h"

#include <cstring>

namespace {
// Appends rather than using operator+, which GCC 12 warns about wrongly (-Wrestrict).
std::string Joined(std::string_view a, std::string_view b)
{
    std::string text(a);
    text.append(b);
    return text;
}

std::string BinaryText(uint64_t value)
{
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + (value & 1)));
        value >>= 1;
    } while (value != 0);
    return text;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(AsText(data, size));
    const int64_t value = IntegerValue(text);

    FUZZ_CHECK(IntegerValue32(text) == static_cast<int32_t>(static_cast<uint32_t>(value)));
    FUZZ_CHECK(IntegerValue(Joined(" \t ", text)) == value);
    const bool startsPlain = !text.empty() && text[0] != ' ' && text[0] != '\t' && text[0] != '+' && text[0] != '-';
    if (startsPlain) {
        FUZZ_CHECK(IntegerValue(Joined("+", text)) == value);
        FUZZ_CHECK(IntegerValue(Joined("-", text)) == static_cast<int64_t>(0 - static_cast<uint64_t>(value)));
    }
    // A character that is no digit ends the number.
    FUZZ_CHECK(IntegerValue(Joined(text, "x1")) == value);

    // The first 8 bytes as a value: its decimal, hex and binary texts read back.
    if (size >= 8) {
        int64_t v;
        std::memcpy(&v, data, sizeof v);
        FUZZ_CHECK(IntegerValue(IntegerText(v)) == v);
        FUZZ_CHECK(IntegerValue(Joined("$", HexText(static_cast<uint64_t>(v)))) == v);
        FUZZ_CHECK(IntegerValue(Joined("%", BinaryText(static_cast<uint64_t>(v)))) == v);
        FUZZ_CHECK(IntegerValue32(IntegerText(static_cast<int32_t>(v))) == static_cast<int32_t>(v));
        const std::string decimal = IntegerText(v);
        FUZZ_CHECK(!decimal.empty() && decimal.size() <= 20);
        FUZZ_CHECK(decimal[0] == '-' ? v < 0 : v >= 0);
    }
    return 0;
}
