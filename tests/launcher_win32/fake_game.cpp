// A stand-in for the game program in the Windows launcher's tests: it notes how it was started
// ("started.txt": its command line, then its working folder, in UTF-8) and stays running while
// "hold.txt" exists in that folder, as a game being played.
#include <windows.h>

#include <string>

namespace {
std::string Utf8(const wchar_t* text)
{
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    if (length > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
    return utf8;
}
}

int main()
{
    wchar_t folder[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, folder);
    const std::string report = Utf8(GetCommandLineW()) + "\n" + Utf8(folder) + "\n";
    // Written under another name first, so a reader never sees half of it.
    HANDLE file = CreateFileW(L"started.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(L"started.tmp", L"started.txt", MOVEFILE_REPLACE_EXISTING);
    while (GetFileAttributesW(L"hold.txt") != INVALID_FILE_ATTRIBUTES) Sleep(50);
    return 0;
}
