#include "common/read_file.h"

#include "common/cp1252.h"
#include "common/open_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>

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

bool ReadFileInPieces(const std::string& path, std::size_t limit,
                      const std::function<bool(const uint8_t* piece, std::size_t size)>& take)
{
    const int fd = OpenPath(path, O_RDONLY);
    if (fd < 0) return false;
    const bool read = ReadPiecesFromStart(fd, limit, take);
    ::close(fd);
    return read;
}

bool ReadPiecesFromStart(int fd, std::size_t limit,
                         const std::function<bool(const uint8_t* piece, std::size_t size)>& take)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    constexpr std::size_t pieceSize = std::size_t{1} << 20;
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[pieceSize]);
    if (!piece) return false;
    std::size_t total = 0;
    for (;;) {
        // A piece is filled whole before it is handed on, so the pieces are the same for any
        // file of the same bytes.
        std::size_t got = 0;
        while (got < pieceSize) {
            const auto part = ::read(fd, piece.get() + got, static_cast<unsigned>(pieceSize - got));
            if (part < 0) return false;  // a folder, or a read error
            if (part == 0) break;
            got += static_cast<std::size_t>(part);
        }
        total += got;
        if (total > limit) return false;
        if (got > 0 && !take(piece.get(), got)) return false;
        if (got < pieceSize) return true;
    }
}

std::optional<std::vector<uint8_t>> ReadFromStart(int fd, std::size_t limit)
{
    if (::lseek(fd, 0, SEEK_SET) != 0) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) return std::nullopt;
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::size_t>(got) > limit) return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}
