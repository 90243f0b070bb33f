#include "common/read_file.h"

#include "common/cp1252.h"
#include "common/open_path.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

std::optional<std::vector<uint8_t>> ReadWholeFile(std::string_view systemName, std::size_t limit)
{
    return ReadWholeFileAtPath(MapPath(systemName), limit);
}

std::optional<std::vector<uint8_t>> ReadWholeFileAtPath(const std::string& path, std::size_t limit)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(OpenPathStream(path, "rb"), std::fclose);
    if (!file) return std::nullopt;
    // A file that says it is too large fails before anything is read; the loop below still
    // holds the limit for one that grows or lies about its size.
    std::vector<uint8_t> bytes;
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<uintmax_t>(info.st_size) > limit) return std::nullopt;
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
