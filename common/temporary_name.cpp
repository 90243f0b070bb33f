/*
 * Builds and recognises the names of temporaries beside a file: the folder part, then ".NAME.",
 * then twelve lower-case hex digits drawn from random bits, then ".tmp". A sweep matches folder
 * entries against the prefix by exact length and digit set.
 */
#include "common/temporary_name.h"

#include <atomic>
#include <chrono>

namespace {
constexpr size_t kSuffixDigits = 12;
constexpr std::string_view kEnding = ".tmp";
constexpr std::string_view kHexDigits = "0123456789abcdef";
}

size_t BaseStart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

std::string TemporaryName(std::string_view name, uint64_t randomBits)
{
    std::string candidate(name.substr(0, BaseStart(name)));
    candidate += TemporaryPrefix(name);
    // Each digit takes the low four bits, lowest first, so only 48 bits are used: 0xABC gives
    // "cba000000000".
    for (size_t i = 0; i < kSuffixDigits; ++i, randomBits >>= 4) candidate += kHexDigits[randomBits & 15];
    candidate += kEnding;
    return candidate;
}

std::string TemporaryPrefix(std::string_view name)
{
    return '.' + std::string(name.substr(BaseStart(name))) + '.';
}

bool IsTemporaryName(std::string_view entryName, std::string_view prefix)
{
    // The length test comes first, so every later substr stays inside the entry name.
    return entryName.size() == prefix.size() + kSuffixDigits + kEnding.size() &&
           entryName.substr(0, prefix.size()) == prefix &&
           entryName.substr(prefix.size(), kSuffixDigits).find_first_not_of(kHexDigits) == std::string_view::npos &&
           entryName.substr(prefix.size() + kSuffixDigits) == kEnding;
}

uint64_t FallbackRandomBits(uint64_t processId)
{
    static std::atomic<uint64_t> counter = 0;
    // The atomic counter changes on each call, even from several threads at once.
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ (processId << 40) ^
           (++counter * 0x9E3779B97F4A7C15ull);
}
