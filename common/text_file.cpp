#include "common/text_file.h"

#include "common/cp1252.h"
#include "common/open_path.h"
#include "common/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace {
constexpr size_t writeBufferSize = 4096;
constexpr size_t readChunkSize = 4096;

struct TextFile {
    int fd = -1;
    std::string readBuffer;  // bytes read ahead of the logical position
    size_t readPos = 0;
    std::string writeBuffer;  // bytes not yet on disk, at the logical position
    bool writeFailed = false;
};

std::map<int32_t, TextFile> files;

TextFile* Find(int32_t number)
{
    auto it = files.find(number);
    return it == files.end() ? nullptr : &it->second;
}

void Flush(TextFile& f)
{
    if (f.writeBuffer.empty()) return;
    if (!WriteAll(f.fd, f.writeBuffer.data(), f.writeBuffer.size())) f.writeFailed = true;
    f.writeBuffer.clear();
}

// Before writing, give back the bytes read ahead so the write lands at the logical position.
void DropReadAhead(TextFile& f)
{
    const size_t unread = f.readBuffer.size() - f.readPos;
    if (unread > 0) ::lseek(f.fd, -static_cast<off_t>(unread), SEEK_CUR);
    f.readBuffer.clear();
    f.readPos = 0;
}

// Makes at least one unread byte available; false at the end of the file.
bool Fill(TextFile& f)
{
    if (f.readPos < f.readBuffer.size()) return true;
    Flush(f);
    f.readBuffer.resize(readChunkSize);
    f.readPos = 0;
    ssize_t n;
    do n = ::read(f.fd, f.readBuffer.data(), readChunkSize);
    while (n < 0 && errno == EINTR);
    f.readBuffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
}

// Only regular files hold data: a FIFO, a device or a folder in the place of a data file is no
// file at all.
int32_t Open(int32_t number, std::string_view name, int flags)
{
    fileClose(number);
    const int fd = OpenRegularFile(MapPath(name), flags);
    if (fd < 0) return 0;
    files[number].fd = fd;
    return 1;
}

int32_t Write(int32_t number, std::string_view text)
{
    TextFile* f = Find(number);
    if (f == nullptr) return 0;
    DropReadAhead(*f);
    f->writeBuffer += text;
    if (f->writeBuffer.size() >= writeBufferSize) Flush(*f);
    return f->writeFailed ? 0 : 1;
}
}

int32_t fileCreate(int32_t number, std::string_view name)
{
    return Open(number, name, O_RDWR | O_CREAT | O_TRUNC);
}

int32_t fileOpen(int32_t number, std::string_view name)
{
    return Open(number, name, O_RDWR | O_CREAT);
}

int32_t fileOpenRead(int32_t number, std::string_view name)
{
    return Open(number, name, O_RDONLY);
}

std::string fileReadLine(int32_t number)
{
    std::string line;
    TextFile* f = Find(number);
    if (f == nullptr) return line;
    while (Fill(*f)) {
        const char c = f->readBuffer[f->readPos++];
        if (c == '\0' || c == '\n') break;
        if (c == '\r') {
            if (Fill(*f) && f->readBuffer[f->readPos] == '\n') ++f->readPos;
            break;
        }
        line += c;
    }
    return line;
}

int32_t fileWriteLine(int32_t number, std::string_view text)
{
    return Write(number, std::string(text) + "\r\n");
}

int32_t fileWrite(int32_t number, std::string_view text)
{
    return Write(number, text);
}

int32_t fileEof(int32_t number)
{
    TextFile* f = Find(number);
    if (f == nullptr) return 0;
    return Fill(*f) ? 0 : 1;
}

int32_t fileClose(int32_t number)
{
    TextFile* f = Find(number);
    if (f == nullptr) return 0;
    Flush(*f);
    // The descriptor is closed whatever happened to the writes, and a failure still reported.
    const bool closed = ::close(f->fd) == 0;
    const bool ok = !f->writeFailed && closed;
    files.erase(number);
    return ok ? 1 : 0;
}

void fileCloseAll()
{
    while (!files.empty()) fileClose(files.begin()->first);
}
