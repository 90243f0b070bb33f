/*
 * Scrambles text into pairs of hexadecimal digits and back: each byte is XORed with the key byte
 * at its position, the key repeating, and with the previous scrambled byte, starting from 255, so
 * each pair depends on every byte before it.
 */
#include "common/codec.h"

#include "common/number.h"

const std::string codecKey =
    "QuietHarborLanternKeepsWatchOverSleepingBoatsWhileGullsDriftAboveTheGreyPierAndTheTideTurns"
    "SlowlyTowardMorningLightV2";

std::string EncodeText(std::string_view plain, std::string_view key)
{
    std::string result;
    result.reserve(plain.size() * 2);
    unsigned char chain = 255;
    size_t keyPos = 0;
    for (unsigned char p : plain) {
        if (keyPos == key.size()) keyPos = 0;
        const unsigned char c = p ^ static_cast<unsigned char>(key[keyPos]) ^ chain;
        // Always two digits: a single digit gets a "0" in front.
        const std::string digits = HexText(c);
        if (digits.size() == 1) result += '0';
        result += digits;
        // The chain carries the scrambled byte, not the plain one, which lets DecodeText follow it
        // from the digits alone.
        chain = c;
        ++keyPos;
    }
    return result;
}

namespace {
// Digits above "9" count from "A" = 10; nothing is rejected, the result wraps to a byte.
unsigned DigitValue(unsigned char d)
{
    return (d > '9' ? d - 55u : d - 48u) & 0xFFu;
}
}

std::string DecodeText(std::string_view scrambled, std::string_view key)
{
    std::string result;
    result.reserve(scrambled.size() / 2);
    unsigned char chain = 255;
    size_t keyPos = 0;
    // An odd last digit is ignored.
    for (size_t i = 0; i + 1 < scrambled.size(); i += 2) {
        if (keyPos == key.size()) keyPos = 0;
        // 'B' (66) gives 11 and '7' (55) gives 7, so the pair "B7" is 11 * 16 + 7 = 183.
        const unsigned char v = static_cast<unsigned char>(
            DigitValue(static_cast<unsigned char>(scrambled[i])) * 16 +
            DigitValue(static_cast<unsigned char>(scrambled[i + 1])));
        const unsigned char b = v ^ static_cast<unsigned char>(key[keyPos]) ^ chain;
        // Bytes that come out as zero are left out, so a zero byte in the plain text does not
        // survive a round trip.
        if (b != 0) result += static_cast<char>(b);
        chain = v;
        ++keyPos;
    }
    return result;
}
