#include "common/codec.h"

#include <gtest/gtest.h>

#include <random>

TEST(Codec, KeyIs117Characters)
{
    EXPECT_EQ(codecKey.size(), 117u);
}

TEST(Codec, RoundTripsRandomBytesLongerThanTheKey)
{
    std::mt19937 rng(1234);
    for (int trial = 0; trial < 200; ++trial) {
        std::string plain(rng() % 400, '\0');
        for (char& c : plain) c = static_cast<char>(1 + rng() % 255);  // no zero byte
        const std::string scrambled = EncodeText(plain, codecKey);
        ASSERT_EQ(scrambled.size(), 2 * plain.size());
        ASSERT_EQ(scrambled.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        ASSERT_EQ(DecodeText(scrambled, codecKey), plain);
    }
}

TEST(Codec, PairsWorkedOutByHand)
{
    // "A" (0x41) ^ "Q" (0x51) ^ 255 = 0xEF; then "B" (0x42) ^ "u" (0x75) ^ 0xEF = 0xD8.
    EXPECT_EQ(EncodeText("A", codecKey), "EF");
    EXPECT_EQ(EncodeText("AB", codecKey), "EFD8");
    // "2" (0x32) ^ "Q" ^ 255 = 0x9C; values below 16 keep their leading zero.
    EXPECT_EQ(EncodeText("2", codecKey), "9C");
    EXPECT_EQ(EncodeText(std::string(1, static_cast<char>(0xAE)), codecKey), "00");
    EXPECT_EQ(EncodeText("", codecKey), "");
    EXPECT_EQ(DecodeText("", codecKey), "");
}

TEST(Codec, FixedVectorLongerThanTheKey)
{
    // 139 bytes, so every character of the key and its wrap are used. The scrambled text was
    // worked out by a separate Python script from the key text and the rule in codec.h.
    const std::string plain =
        "Der W\xE4"
        "chter am Hafen z\xE4"
        "hlt jede Nacht die Boote: 1, 2, 3 \x85"
        " bis zum Morgen. M\xF6"
        "wen \xFC"
        "ber dem grauen Pier, Flut & Ebbe \x96"
        " 12345 Punkte f\xFC"
        "r J\xF6"
        "rg!";
    const std::string scrambled =
        "EAFAE1A4872B2933252F2F43434014392A220C074248DFE0EDEDAEAC869494C6DBD6D0DDD9909A94B3FCDFC4D8FBF6A5"
        "E9BDD683DD9DCEB9EB0741577F6E212D3D044C644C4C4E526C2B6E51E6FFFEC48C15232F397C4C5C430D1938352F3D3F"
        "66626476653B7F7477706A236B2C252E2B2672B2A0C087DD8CCDA594939F9B9DB4F5FD75623014A9BEBCED";
    ASSERT_EQ(plain.size(), 139u);
    EXPECT_EQ(EncodeText(plain, codecKey), scrambled);
    EXPECT_EQ(DecodeText(scrambled, codecKey), plain);
}

TEST(Codec, KeyWrapsAfterItsLastCharacter)
{
    // Byte 117 is combined with the key's first character again.
    const std::string plain(118, 'x');
    const std::string scrambled = EncodeText(plain, codecKey);
    const unsigned v116 = std::stoul(scrambled.substr(232, 2), nullptr, 16);
    const unsigned v117 = std::stoul(scrambled.substr(234, 2), nullptr, 16);
    EXPECT_EQ(v117, ('x' ^ 'Q' ^ v116) & 0xFFu);
    EXPECT_EQ(EncodeText("xx", "QQ"), EncodeText("xx", "Q"));
}

TEST(Codec, LowerCaseDigits)
{
    // First place: "e" maps like "E"; second place: 32 higher than "E".
    const std::string upper = DecodeText("9E", codecKey);
    const std::string lowerSecond = DecodeText("9e", codecKey);
    const std::string lowerFirst = DecodeText("e9", codecKey);
    ASSERT_EQ(upper.size(), 1u);
    EXPECT_EQ(lowerFirst, DecodeText("E9", codecKey));
    ASSERT_EQ(lowerSecond.size(), 1u);
    // "9e" is the byte 9 * 16 + ("e" - 55) = 0xBE where "9E" is 0x9E.
    EXPECT_EQ(static_cast<unsigned char>(lowerSecond[0]),
              static_cast<unsigned char>(upper[0] ^ 0x9E ^ 0xBE));
}

TEST(Codec, OneChangedPairAltersExactlyTwoBytes)
{
    const std::string plain = "Hello, Spieler \xE4\xF6\xFC!";
    std::string scrambled = EncodeText(plain, codecKey);
    scrambled[6] = scrambled[6] == '7' ? '8' : '7';  // pair 3
    const std::string decoded = DecodeText(scrambled, codecKey);
    ASSERT_EQ(decoded.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(decoded[i] != plain[i], i == 3 || i == 4) << "byte " << i;
}

TEST(Codec, ZeroBytesAndOddLength)
{
    // A pair that decodes to 0 adds nothing but still moves the chain and the key on.
    const std::string scrambled = EncodeText(std::string("a\0b", 3), codecKey);
    EXPECT_EQ(DecodeText(scrambled, codecKey), "ab");
    // An odd last digit has no partner and is ignored.
    const std::string two = EncodeText("hi", codecKey);
    EXPECT_EQ(DecodeText(two + "7", codecKey), "hi");
    EXPECT_EQ(DecodeText("F", codecKey), "");
}
