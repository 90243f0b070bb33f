// Debian's Emscripten declares getrandom but its C library lacks it; getentropy (the page's
// crypto.getRandomValues) gives the same bytes, at most 256 a call.
#include <algorithm>
#include <sys/random.h>
#include <unistd.h>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned /*flags*/)
{
    auto* to = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < length;) {
        const size_t part = std::min<size_t>(length - done, 256);
        if (getentropy(to + done, part) != 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
        done += part;
    }
    return static_cast<ssize_t>(length);
}
