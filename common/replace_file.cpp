#include "common/replace_file.h"

#include "common/cp1252.h"
#include "common/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int32_t ReplaceFileWhole(std::string_view name, std::string_view content)
{
    const std::string path = MapPath(name);
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    bool ok = WriteAll(fd, content.data(), content.size());
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok ? 1 : 0;
}
