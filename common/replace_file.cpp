#include "common/replace_file.h"
#include "common/replace_file_parts.h"

#include "common/cp1252.h"
#include "common/temporary_name.h"
#include "common/write_all.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace {
constexpr int kNameAttempts = 100;

// The folder holding a mapped path, for syncing it after a rename.
std::string FolderOf(const std::string& path)
{
    const size_t separator = path.find_last_of('/');
    if (separator == std::string::npos) return ".";
    if (separator == 0) return "/";
    return path.substr(0, separator);
}

// Bits for a temporary's name from the kernel's random source.
uint64_t RandomBits()
{
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
        bits = FallbackRandomBits(static_cast<uint64_t>(::getpid()));
    return bits;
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

// Whether the descriptor's file is still the one at `path`: a sweep may have removed it
// between its creation and its lock.
bool StillAt(int fd, const std::string& path)
{
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Creates and locks the temporary beside the system name `name`; fills its system name and
// returns its descriptor, or -1 with errno set.
int CreateTemporary(std::string_view name, std::string& temporaryName)
{
    if (BaseStart(name) == name.size()) {
        errno = EISDIR;
        return -1;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = TemporaryName(name, RandomBits());
        const std::string path = MapPath(candidate);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno != EEXIST) return -1;
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillAt(fd, path)) {
            temporaryName = std::move(candidate);
            return fd;
        }
        ::close(fd);  // a sweep took it the moment it was made; try another name
    }
    errno = EEXIST;
    return -1;
}

// Syncs the open temporary, gives it what the file at `path` has (mode and owner) and renames it
// over `path` while still holding it, so no sweep can take it in between. False, with errno
// from the failing step, when it stayed a temporary.
bool Commit(int fd, const std::string& temporaryPath, const std::string& path, uint32_t newFileMode)
{
    struct stat old;
    mode_t mode = 0;
    if (::lstat(path.c_str(), &old) == 0) {
        // A link at the destination is refused: its target's mode and owner are not this
        // file's, and nothing here goes through a link.
        if (S_ISLNK(old.st_mode)) {
            errno = ELOOP;
            return false;
        }
        mode = old.st_mode & 07777;
        // Owner where permitted, else at least the group; a file the process cannot give away
        // simply becomes its own, as any newly written file would.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
    } else if (errno == ENOENT) {
        mode = static_cast<mode_t>(newFileMode) & 07777 & ~CurrentUmask();
    } else {
        return false;
    }
    return ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0 && StillAt(fd, temporaryPath) &&
           ::rename(temporaryPath.c_str(), path.c_str()) == 0;
}

// Writes the content over the existing regular file at `path` itself, for a folder that allows
// no new file. Mode and owner stay as they are; a crash meanwhile can leave a torn file. Never
// through a link: a symlink at the name is not opened (O_NOFOLLOW), and a file with a second
// name (a hard link someone else made, perhaps to a file of the player's elsewhere) is not
// written, since in a shared folder another user can put either there.
bool WriteInPlace(const std::string& path, std::string_view content)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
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

void HeldTemporary::Remove()
{
    if (fd_ < 0) return;
    const int saved = errno;
    // While still held, and only when the name is still this file's.
    const std::string path = MapPath(name_);
    if (StillAt(fd_, path)) ::unlink(path.c_str());
    ::close(fd_);
    fd_ = -1;
    errno = saved;
}

HeldTemporary CreateTemporaryBeside(std::string_view name)
{
    std::string temporaryName;
    const int fd = CreateTemporary(name, temporaryName);
    if (fd < 0) return {};
    return HeldTemporary(std::move(temporaryName), fd);
}

HeldTemporary PrepareReplacement(std::string_view name, std::string_view content)
{
    // A file the process may not write is left as it is, even where the folder would allow
    // replacing it: its read-only mode is the owner's word.
    const std::string path = MapPath(name);
    if (::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return {};
    HeldTemporary temporary = CreateTemporaryBeside(name);
    if (!temporary || !WriteAll(temporary.fd(), content.data(), content.size()) || ::fsync(temporary.fd()) != 0)
        return {};
    return temporary;
}

int32_t CommitTemporary(HeldTemporary temporary, std::string_view name, uint32_t newFileMode)
{
    if (!temporary) return 0;
    struct stat info;
    if (::fstat(temporary.fd(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    const std::string path = MapPath(name);
    if (!Commit(temporary.fd(), MapPath(temporary.name()), path, newFileMode)) return 0;  // removed as it goes
    ::close(temporary.Release());                                                         // synced before the rename: nothing is left to fail here
    SyncFolder(path);
    return 1;
}

void SweepTemporaries(std::string_view name)
{
    const size_t baseStart = BaseStart(name);
    if (baseStart == name.size()) return;
    const std::string folderName(name.substr(0, baseStart));
    const std::string folder = folderName.empty() ? "." : MapPath(folderName);
    DIR* entries = ::opendir(folder.c_str());
    if (!entries) return;
    const std::string prefix = MapPath(TemporaryPrefix(name));
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view entryName = entry->d_name;
        if (!IsTemporaryName(entryName, prefix)) continue;
        const std::string path = folder + '/' + std::string(entryName);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info;
        // Unheld: nobody writes it any more. Still at its name: it is the file just looked at.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            StillAt(fd, path))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(entries);
}

bool SyncTemporary(const HeldTemporary& temporary)
{
    return temporary && ::fsync(temporary.fd()) == 0;
}

FileAtName WhatIsAt(std::string_view name)
{
    struct stat info;
    if (::lstat(MapPath(name).c_str(), &info) != 0) return FileAtName::none;
    if (S_ISLNK(info.st_mode)) return FileAtName::link;
    return S_ISREG(info.st_mode) ? FileAtName::regular : FileAtName::other;
}

bool MayNotWrite(std::string_view name)
{
    const std::string path = MapPath(name);
    return ::faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) == 0 &&
           ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool LastFailureWasRefusal()
{
    return FolderRefused(errno);
}

bool RenameOverWillBeRefused(std::string_view name)
{
    const std::string path = MapPath(name);
    struct stat file, folder;
    if (::lstat(path.c_str(), &file) != 0) return false;  // a new name: the folder decides alone
    if (::stat(FolderOf(path).c_str(), &folder) != 0) return true;
    const uid_t self = ::geteuid();
    // Root may rename anything; the sticky bit leaves other files to their and the folder's owner.
    return (folder.st_mode & S_ISVTX) != 0 && self != 0 && file.st_uid != self && folder.st_uid != self;
}

bool WriteFileInPlace(std::string_view name, std::string_view content)
{
    return WriteInPlace(MapPath(name), content);
}

HeldTemporary LinkAside(std::string_view name)
{
    const std::string path = MapPath(name);
    const int source = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (source < 0) return {};
    struct stat info;
    // The second name is made from the descriptor, so it names the file just opened, whatever
    // the name means by now.
    const std::string held = "/proc/self/fd/" + std::to_string(source);
    for (int attempt = 0; attempt < kNameAttempts && ::fstat(source, &info) == 0 && S_ISREG(info.st_mode); ++attempt) {
        std::string candidate = TemporaryName(name, RandomBits());
        const std::string candidatePath = MapPath(candidate);
        if (::linkat(AT_FDCWD, held.c_str(), AT_FDCWD, candidatePath.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (::flock(source, LOCK_EX | LOCK_NB) == 0 && StillAt(source, candidatePath))
            return HeldTemporary(std::move(candidate), source);
        ::unlink(candidatePath.c_str());
        break;
    }
    ::close(source);
    return {};
}

bool RemoveFile(std::string_view name)
{
    return ::unlink(MapPath(name).c_str()) == 0 || errno == ENOENT;
}
