#include "media/read_file.h"

#include "common/cp1252.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view systemName, std::size_t limit)
{
    const std::string path = MapPath(systemName);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes;
    // A regular file is refused by its size before anything is read, and read into a buffer of
    // that size, which never grows to twice the file as appending would.
    struct stat info{};
    if (fstat(fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<uint64_t>(info.st_size) > limit) return std::nullopt;
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    }
    uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (got > 0) {
            if (bytes.size() + got > limit) return std::nullopt;
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
        if (got < sizeof chunk) break;
    }
    // A directory opens but cannot be read.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}
