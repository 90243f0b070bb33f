#pragma once
// Opening files by a mapped path (MapPath's UTF-8 path): the one place where the platforms
// differ in how a file is opened. Descriptors are for read(), write(), lseek() and close();
// they are binary (no line-end translation) and not inherited by programs started later.
#include <cstdio>
#include <filesystem>
#include <string>

// `flags`: O_RDONLY, O_WRONLY or O_RDWR, with O_CREAT, O_TRUNC, O_EXCL. A new file gets `mode`
// (less the umask). -1 with errno set on failure.
int OpenPath(const std::string& path, int flags, int mode = 0666);

// As OpenPath, for regular files only: a folder, FIFO or device at the path is no file (-1),
// and opening never blocks on one.
int OpenRegularFile(const std::string& path, int flags, int mode = 0644);

// std::fopen by a mapped path; modes as fopen's, always binary.
std::FILE* OpenPathStream(const std::string& path, const char* mode);

// A mapped path for std::filesystem and the standard streams: its bytes are UTF-8 on every
// platform, where a plain string would be read in Windows' ANSI code page.
inline std::filesystem::path FileSystemPath(const std::string& path)
{
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}
