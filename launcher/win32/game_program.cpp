#include "launcher/game_program.h"

#include "launcher/win32/wide_text.h"

#include <windows.h>

#include <string>

bool StartGameProgram()
{
    // The program in the working folder, not one found on the search path; its command line is
    // its name in double quotes and nothing else, and it inherits the working folder.
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return false;
    std::wstring folder(length, L'\0');
    folder.resize(GetCurrentDirectoryW(length, folder.data()));
    std::wstring program = folder;
    if (!program.empty() && program.back() != L'\\') program += L'\\';
    program += Wide(gameProgramName);
    std::wstring commandLine = L"\"" + Wide(gameProgramName) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    // Not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
