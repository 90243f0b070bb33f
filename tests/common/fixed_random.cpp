#include "fixed_random.h"

#include <sys/random.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

std::deque<uint64_t> fixedRandom;

// Found before the C library's, so the code under test gets these values.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int flags)
{
    if (fixedRandom.empty()) return ::syscall(SYS_getrandom, buffer, length, flags);
    const uint64_t value = fixedRandom.front();
    fixedRandom.pop_front();
    auto* out = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(value >> (8 * (i % 8)));
    return static_cast<ssize_t>(length);
}
