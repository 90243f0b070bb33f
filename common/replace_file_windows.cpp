// Whole-file replace on Windows: the temporary is made exclusively beside the file (CREATE_NEW),
// flushed to the disk, and moved over the old file with MoveFileExW(MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH), a rename on the same volume: a reader sees the old or the new file,
// never a torn one. The new file keeps the old one's attributes (hidden, archive); its access
// rights are those the folder hands down, as for any file saved there.
#include "common/replace_file.h"

#include "common/cp1252.h"
#include "common/wide_path.h"

#include <windows.h>
#include <bcrypt.h>

#include <chrono>

namespace {
constexpr int kNameAttempts = 100;

size_t BaseStart(std::string_view name)
{
    const size_t separator = name.find_last_of("\\/");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

// Twelve hex digits from the system's random source, or from the clock and process as a fallback.
std::string RandomSuffix()
{
    uint64_t bits = 0;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&bits), sizeof bits,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        static uint64_t counter = 0;
        bits = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ull);
    }
    static const char digits[] = "0123456789abcdef";
    std::string suffix;
    for (int i = 0; i < 12; ++i, bits >>= 4) suffix += digits[bits & 15];
    return suffix;
}

std::wstring Wide(std::string_view systemName)
{
    return WidePath(MapPath(systemName));
}

struct Handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Handle() { Close(); }
    bool Close()
    {
        const bool ok = h == INVALID_HANDLE_VALUE || CloseHandle(h) != 0;
        h = INVALID_HANDLE_VALUE;
        return ok;
    }
};

bool WriteAllTo(HANDLE file, std::string_view content)
{
    while (!content.empty()) {
        const DWORD part = content.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(content.size());
        DWORD written = 0;
        if (!WriteFile(file, content.data(), part, &written, nullptr) || written == 0) return false;
        content.remove_prefix(written);
    }
    return true;
}

// Creates the temporary beside the system name `name`: fills its system name and its open
// handle (write access), or leaves the handle invalid with the system's error set.
void CreateTemporary(std::string_view name, std::string& temporaryName, Handle& file)
{
    const size_t baseStart = BaseStart(name);
    if (baseStart == name.size()) {
        SetLastError(ERROR_INVALID_NAME);
        return;
    }
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string candidate(name.substr(0, baseStart));
        candidate += '.';
        candidate += name.substr(baseStart);
        candidate += '.' + RandomSuffix() + ".tmp";
        // CREATE_NEW never opens anything already there, a link included.
        file.h = CreateFileW(Wide(candidate).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file.h != INVALID_HANDLE_VALUE) {
            temporaryName = std::move(candidate);
            return;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
    }
}

// Flushes and closes the temporary, gives it the old file's attributes and moves it over `path`.
// The temporary stays on failure.
bool Commit(Handle& file, const std::wstring& temporaryPath, const std::wstring& path)
{
    const bool flushed = FlushFileBuffers(file.h) != 0;
    if (!file.Close() || !flushed) return false;
    const DWORD old = GetFileAttributesW(path.c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    if (old != INVALID_FILE_ATTRIBUTES) {
        const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
        SetFileAttributesW(temporaryPath.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    return MoveFileExW(temporaryPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Writes over the existing file itself, for a folder that allows no new file. A crash meanwhile
// can leave a torn file.
bool WriteInPlace(const std::wstring& path, std::string_view content)
{
    Handle file;
    file.h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file.h == INVALID_HANDLE_VALUE || GetFileType(file.h) != FILE_TYPE_DISK) return false;
    bool ok = WriteAllTo(file.h, content) && SetEndOfFile(file.h) != 0 && FlushFileBuffers(file.h) != 0;
    return file.Close() && ok;
}

bool Refused(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}
}

std::string CreateTemporaryBeside(std::string_view name)
{
    std::string temporaryName;
    Handle file;
    CreateTemporary(name, temporaryName, file);
    return file.h == INVALID_HANDLE_VALUE ? std::string() : temporaryName;
}

int32_t CommitTemporary(std::string_view temporaryName, std::string_view name, uint32_t)
{
    // Windows keeps no execute or permission bits in the file: the mode has no counterpart.
    const std::wstring temporaryPath = Wide(temporaryName);
    Handle file;
    file.h = CreateFileW(temporaryPath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool ok = file.h != INVALID_HANDLE_VALUE && GetFileType(file.h) == FILE_TYPE_DISK &&
              Commit(file, temporaryPath, Wide(name));
    file.Close();
    if (!ok) RemoveTemporary(temporaryName);
    return ok ? 1 : 0;
}

void RemoveTemporary(std::string_view temporaryName)
{
    const DWORD saved = GetLastError();
    DeleteFileW(Wide(temporaryName).c_str());
    SetLastError(saved);
}

int32_t ReplaceFileWhole(std::string_view name, std::string_view content)
{
    const std::wstring path = Wide(name);
    // A read-only file is left as it is: its mode is the owner's word.
    const DWORD old = GetFileAttributesW(path.c_str());
    const bool exists = old != INVALID_FILE_ATTRIBUTES;
    if (exists && (old & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return 0;

    std::string temporaryName;
    Handle file;
    CreateTemporary(name, temporaryName, file);
    if (file.h == INVALID_HANDLE_VALUE) return exists && Refused(GetLastError()) && WriteInPlace(path, content) ? 1 : 0;
    const std::wstring temporaryPath = Wide(temporaryName);
    if (!WriteAllTo(file.h, content)) {
        file.Close();
        RemoveTemporary(temporaryName);
        return 0;
    }
    if (Commit(file, temporaryPath, path)) return 1;
    // The folder lets the process create files but not replace this one (its access rights).
    const bool moveRefused = exists && Refused(GetLastError());
    RemoveTemporary(temporaryName);
    return moveRefused && WriteInPlace(path, content) ? 1 : 0;
}
