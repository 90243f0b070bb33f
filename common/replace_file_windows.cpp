// Whole-file replace on Windows. The temporary is made exclusively beside the file
// (CREATE_NEW), written through the descriptor that made it, flushed, and moved over the old
// file with MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), a rename on the
// same volume: a reader sees the old or the new file, never a torn one. The new file keeps the
// old one's attributes (hidden, archive); its access rights are those the folder hands down, as
// for any file saved there; Windows keeps no execute bit, so the mode has no counterpart.
//
// A held temporary carries a byte-range lock far past its end (LockFileEx), the advisory lock a
// sweep of leftovers asks for: a running writer's temporary is never taken.
#include "common/replace_file.h"
#include "common/replace_file_parts.h"

#include "common/cp1252.h"
#include "common/temporary_name.h"
#include "common/wide_path.h"
#include "common/write_all.h"

#include <windows.h>
#include <bcrypt.h>

#include <fcntl.h>
#include <io.h>

#include <filesystem>

namespace {
constexpr int kNameAttempts = 100;
constexpr DWORD kLockOffsetHigh = 0x40000000;  // the lock's place: far beyond any real content

// Bits for a temporary's name from the system's random source.
uint64_t RandomBits()
{
    uint64_t bits = 0;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        bits = FallbackRandomBits(GetCurrentProcessId());
    return bits;
}

std::wstring Wide(std::string_view systemName)
{
    return WidePath(MapPath(systemName));
}

HANDLE HandleOf(int fd)
{
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

bool Lock(HANDLE file)
{
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

// Whether the file is marked for deletion (a sweep took it between its creation and its lock).
bool DeletePending(HANDLE file)
{
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) && info.DeletePending;
}

// Creates and locks the temporary beside the system name `name`: its system name and CRT
// descriptor (binary), or -1 with the system's error set. Others may read it, and rename or
// delete it only as the commit and the writer's own removal do.
int CreateTemporary(std::string_view name, std::string& temporaryName)
{
    if (BaseStart(name) == name.size()) {
        SetLastError(ERROR_INVALID_NAME);
        return -1;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate = TemporaryName(name, RandomBits());
        // CREATE_NEW never opens anything already there, a link included.
        const HANDLE file = CreateFileW(Wide(candidate).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return -1;
            continue;
        }
        if (Lock(file) && !DeletePending(file)) {
            const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
            if (fd >= 0) {
                temporaryName = std::move(candidate);
                return fd;
            }
        }
        CloseHandle(file);  // a sweep took it the moment it was made; try another name
    }
    SetLastError(ERROR_FILE_EXISTS);
    return -1;
}

// Flushes the held temporary, gives it the old file's attributes and moves it over `path` while
// still holding it. False when it stayed a temporary.
bool Commit(int fd, const std::wstring& temporaryPath, const std::wstring& path)
{
    if (!FlushFileBuffers(HandleOf(fd))) return false;
    const DWORD old = GetFileAttributesW(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // Nor is a link of any kind (a symlink, a junction: a reparse point) replaced.
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        SetLastError(ERROR_CANT_ACCESS_FILE);
        return false;
    }
    if (old != INVALID_FILE_ATTRIBUTES) {
        const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        SetFileAttributesW(temporaryPath.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    return MoveFileExW(temporaryPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Writes over the existing file itself, for a folder that allows no new file. A crash meanwhile
// can leave a torn file. Never through a link: the name is opened as itself
// (FILE_FLAG_OPEN_REPARSE_POINT), and a reparse point, or a file with a second name, is not
// written.
bool WriteInPlace(const std::wstring& path, std::string_view content)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
              (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && info.nNumberOfLinks == 1;
    while (ok && !content.empty()) {
        const DWORD part = content.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(content.size());
        DWORD written = 0;
        ok = WriteFile(file, content.data(), part, &written, nullptr) && written > 0;
        content.remove_prefix(written);
    }
    ok = ok && SetEndOfFile(file) && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

bool Refused(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT || error == ERROR_SHARING_VIOLATION;
}

// A file the process may not write: read-only, or a folder.
bool NotWritable(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}
}

void HeldTemporary::Remove()
{
    if (fd_ < 0) return;
    const DWORD saved = GetLastError();
    // This very file, whatever its name is now.
    FILE_DISPOSITION_INFO disposition{TRUE};
    SetFileInformationByHandle(HandleOf(fd_), FileDispositionInfo, &disposition, sizeof disposition);
    _close(fd_);
    fd_ = -1;
    SetLastError(saved);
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
    // A read-only file is left as it is: its mode is the owner's word.
    if (NotWritable(Wide(name))) return {};
    HeldTemporary temporary = CreateTemporaryBeside(name);
    if (!temporary || !WriteAll(temporary.fd(), content.data(), content.size()) ||
        !FlushFileBuffers(HandleOf(temporary.fd())))
        return {};
    return temporary;
}

int32_t CommitTemporary(HeldTemporary temporary, std::string_view name, uint32_t)
{
    if (!temporary) return 0;
    if (GetFileType(HandleOf(temporary.fd())) != FILE_TYPE_DISK) return 0;
    if (!Commit(temporary.fd(), Wide(temporary.name()), Wide(name))) {
        const DWORD error = GetLastError();
        temporary.Remove();
        SetLastError(error);
        return 0;
    }
    _close(temporary.Release());
    return 1;
}

void SweepTemporaries(std::string_view name)
{
    const size_t baseStart = BaseStart(name);
    if (baseStart == name.size()) return;
    const std::string folderName(name.substr(0, baseStart));
    const std::string prefix = MapPath(TemporaryPrefix(name));
    const std::filesystem::path folder(folderName.empty() ? std::wstring(L".") : Wide(folderName));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::u8string utf8 = entry.path().filename().u8string();
        const std::string entryName(utf8.begin(), utf8.end());
        if (!IsTemporaryName(entryName, prefix)) continue;
        const HANDLE file = CreateFileW(entry.path().c_str(), GENERIC_READ | DELETE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        // Unheld: nobody writes it any more; removed through this handle, so it is the file
        // just looked at.
        if (GetFileType(file) == FILE_TYPE_DISK && Lock(file)) {
            FILE_DISPOSITION_INFO disposition{TRUE};
            SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
        }
        CloseHandle(file);
    }
}

bool SyncTemporary(const HeldTemporary& temporary)
{
    return temporary && FlushFileBuffers(HandleOf(temporary.fd()));
}

FileAtName WhatIsAt(std::string_view name)
{
    const DWORD attributes = GetFileAttributesW(Wide(name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileAtName::none;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return FileAtName::link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileAtName::other : FileAtName::regular;
}

bool MayNotWrite(std::string_view name)
{
    return NotWritable(Wide(name));
}

bool LastFailureWasRefusal()
{
    return Refused(GetLastError());
}

bool RenameOverWillBeRefused(std::string_view)
{
    return false;  // a folder's access rights refuse new files and replaces alike
}

bool WriteFileInPlace(std::string_view name, std::string_view content)
{
    return WriteInPlace(Wide(name), content);
}

HeldTemporary LinkAside(std::string_view)
{
    // A second name held open would keep Windows from replacing the first (a replace needs the
    // file's every handle to share its deletion, and wine's to be none at all); the old file is
    // copied aside instead.
    return {};
}

bool RemoveFile(std::string_view name)
{
    return DeleteFileW(Wide(name).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}
