#include "common/open_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int OpenPath(const std::string& path, int flags, int mode)
{
    return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

// Opening a device can act on it, so the kind is checked before opening, and again on the
// opened descriptor, which is opened non-blocking so that a FIFO swapped in meanwhile cannot
// stall.
int OpenRegularFile(const std::string& path, int flags, int mode)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenPathStream(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}
