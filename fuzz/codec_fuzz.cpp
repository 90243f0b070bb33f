// The data files' codec: decoding any text gives at most one byte per digit pair and never a zero
// byte; encoding any bytes gives upper-case hex that decodes back to them (zero bytes dropped).
#include "common/codec.h"
#include "fuzz/fuzz_target.h"

#include <algorithm>

namespace {
bool IsUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text = AsText(data, size);

    const std::string decoded = DecodeText(text, codecKey);
    FUZZ_CHECK(decoded.size() <= text.size() / 2);
    FUZZ_CHECK(decoded.find('\0') == std::string::npos);
    // The last digit of an odd-length text is ignored.
    if (size % 2 == 1) FUZZ_CHECK(DecodeText(text.substr(0, size - 1), codecKey) == decoded);

    const std::string encoded = EncodeText(text, codecKey);
    FUZZ_CHECK(encoded.size() == 2 * text.size());
    FUZZ_CHECK(std::all_of(encoded.begin(), encoded.end(), IsUpperHex));
    std::string withoutZeros(text);
    withoutZeros.erase(std::remove(withoutZeros.begin(), withoutZeros.end(), '\0'), withoutZeros.end());
    FUZZ_CHECK(DecodeText(encoded, codecKey) == withoutZeros);
    // Any other non-empty key round-trips too: the first 8 bytes serve as one.
    if (size > 8) {
        const std::string_view key = text.substr(0, 8);
        const std::string_view plain = text.substr(8);
        std::string expected(plain);
        expected.erase(std::remove(expected.begin(), expected.end(), '\0'), expected.end());
        FUZZ_CHECK(DecodeText(EncodeText(plain, key), key) == expected);
    }
    return 0;
}
