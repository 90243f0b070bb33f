#include "common/open_path.h"

#include "common/wide_path.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

std::wstring WidePath(const std::string& path)
{
    if (path.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

int OpenPath(const std::string& path, int flags, int mode)
{
    // Without O_BINARY every "\n" written would become "\r\n".
    const int permission = (mode & 0222) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
    return ::_wopen(WidePath(path).c_str(), flags | O_BINARY | O_NOINHERIT, permission);
}

// Windows has no FIFOs at file names, and opening a folder fails; a device name ("NUL",
// "COM1") opens a character device, which the check after opening refuses.
int OpenRegularFile(const std::string& path, int flags, int mode)
{
    const int fd = OpenPath(path, flags, mode);
    if (fd < 0) return -1;
    struct _stat64 info;
    if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) {
        ::_close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

std::FILE* OpenPathStream(const std::string& path, const char* mode)
{
    std::wstring wideMode;
    for (const char* c = mode; *c != '\0'; ++c) wideMode += static_cast<wchar_t>(*c);
    if (wideMode.find(L'b') == std::wstring::npos) wideMode += L'b';
    return ::_wfopen(WidePath(path).c_str(), wideMode.c_str());
}
