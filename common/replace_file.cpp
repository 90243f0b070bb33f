#include "common/replace_file.h"

#include "common/cp1252.h"
#include "common/write_all.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace {
constexpr int kNameAttempts = 100;

// Where the last folder separator of a system name ends; 0 when the name has no folder part.
size_t BaseStart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// The folder holding a mapped path, for syncing it after a rename.
std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of('/');
    if (separator == std::string::npos) return ".";
    if (separator == 0) return "/";
    return path.substr(0, separator);
}

// Twelve hex digits from the kernel's random source, or from the clock and process as a fallback.
std::string RandomSuffix()
{
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        static uint64_t counter = 0;
        bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(::getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
    }
    static const char digits[] = "0123456789abcdef";
    std::string suffix;
    for (int i = 0; i < 12; ++i, bits >>= 4) suffix += digits[bits & 15];
    return suffix;
}

// The process's file creation mask, read without changing it (so other threads are unaffected).
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

void SyncFolder(const std::string& path)
{
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // best effort: the rename has happened, and some file systems cannot sync folders
    ::close(fd);
}

// Creates the temporary beside the system name `name`; fills its system name and returns its
// descriptor, or -1 with errno set.
int CreateTemporary(std::string_view name, std::string& temporaryName)
{
    const size_t baseStart = BaseStart(name);
    if (baseStart == name.size()) {
        errno = EISDIR;
        return -1;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate(name.substr(0, baseStart));
        candidate += '.';
        candidate += name.substr(baseStart);
        candidate += '.' + RandomSuffix() + ".tmp";
        const int fd = ::open(MapPath(candidate).c_str(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            temporaryName = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Closes without losing the errno of an earlier failure; false when the close itself fails.
bool CloseKeepingErrno(int fd)
{
    const int saved = errno;
    const bool ok = ::close(fd) == 0;
    errno = saved;
    return ok;
}

// Syncs the open temporary, gives it what the file at `path` has (mode and owner), closes it and
// renames it over `path`. The descriptor is closed in every case; the temporary stays on
// failure, with errno from the failing step.
bool Commit(int fd, const std::string& temporaryPath, const std::string& path, uint32_t newFileMode)
{
    struct stat old;
    bool ok = true;
    mode_t mode = 0;
    if (::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
        // Owner where permitted, else at least the group; a file the process cannot give away
        // simply becomes its own, as any newly written file would.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    } else if (errno == ENOENT) {
        mode = static_cast<mode_t>(newFileMode) & 07777 & ~CurrentUmask();
    } else {
        ok = false;
    }
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = CloseKeepingErrno(fd) && ok;
    if (!ok || ::rename(temporaryPath.c_str(), path.c_str()) != 0) return false;
    SyncFolder(path);
    return true;
}

// Writes the content over the existing regular file at `path` itself, for a folder that allows
// no new file. Mode and owner stay as they are; a crash meanwhile can leave a torn file.
bool WriteInPlace(const std::string& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ok = ok && ::fcntl(fd, F_SETFL, 0) == 0;
    ok = ok && WriteAll(fd, content.data(), content.size());
    ok = ok && ::ftruncate(fd, static_cast<off_t>(content.size())) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool FolderRefused(int error)
{
    return error == EACCES || error == EPERM;
}
}

std::string CreateTemporaryBeside(std::string_view name)
{
    std::string temporaryName;
    const int fd = CreateTemporary(name, temporaryName);
    if (fd < 0) return "";
    ::close(fd);
    return temporaryName;
}

int32_t CommitTemporary(std::string_view temporaryName, std::string_view name, uint32_t newFileMode)
{
    const std::string temporaryPath = MapPath(temporaryName);
    const int fd = ::open(temporaryPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    bool ok = false;
    if (fd >= 0) {
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
            ok = Commit(fd, temporaryPath, MapPath(name), newFileMode);
        else
            ::close(fd);
    }
    if (!ok) RemoveTemporary(temporaryName);
    return ok ? 1 : 0;
}

void RemoveTemporary(std::string_view temporaryName)
{
    const int saved = errno;
    ::unlink(MapPath(temporaryName).c_str());
    errno = saved;
}

int32_t ReplaceFileWhole(std::string_view name, std::string_view content)
{
    const std::string path = MapPath(name);
    // A file the process may not write is left as it is, even where the folder would allow
    // replacing it: its read-only mode is the owner's word.
    struct stat old;
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return 0;

    std::string temporaryName;
    const int fd = CreateTemporary(name, temporaryName);
    if (fd < 0) {
        const bool inPlace = exists && S_ISREG(old.st_mode) && FolderRefused(errno);
        return inPlace && WriteInPlace(path, content) ? 1 : 0;
    }
    if (!WriteAll(fd, content.data(), content.size())) {
        ::close(fd);
        RemoveTemporary(temporaryName);
        return 0;
    }
    if (Commit(fd, MapPath(temporaryName), path, 0644)) return 1;
    // A sticky folder lets the process create files but not rename over another user's file.
    const bool renameRefused = exists && S_ISREG(old.st_mode) && FolderRefused(errno);
    RemoveTemporary(temporaryName);
    return renameRefused && WriteInPlace(path, content) ? 1 : 0;
}
