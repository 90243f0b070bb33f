// Windows has no fontconfig: the game folder carries DejaVu Sans beside the program, and the
// Windows font folder stands in when it is missing.
#include "media/font_lookup.h"

#include "common/open_path.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <windows.h>

#include <filesystem>
#include <memory>

namespace {
// The folder as UTF-8 (SDL's file functions take UTF-8 names), with a closing backslash.
std::string WindowsFontFolder()
{
    wchar_t folder[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::u8string utf8 = std::filesystem::path(std::wstring(folder, length) + L"\\Fonts\\").u8string();
    return std::string(utf8.begin(), utf8.end());
}

bool Exists(const std::string& utf8Path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(FileSystemPath(utf8Path), error);
}
}

const char* const missingFontText =
    "no font found (neither DejaVuSans.ttf beside KROM.exe nor DejaVu Sans, Arial, Segoe UI or Tahoma in the "
    "Windows font folder), so texts are left out. Putting DejaVuSans.ttf back beside KROM.exe gives the game its font.";

std::vector<FontFile> FontCandidates()
{
    std::vector<std::string> paths;
    if (std::unique_ptr<char, void (*)(void*)> base(SDL_GetBasePath(), SDL_free); base)
        paths.push_back(std::string(base.get()) + "DejaVuSans.ttf");
    if (const std::string fonts = WindowsFontFolder(); !fonts.empty())
        for (const char* name : {"DejaVuSans.ttf", "arial.ttf", "segoeui.ttf", "tahoma.ttf"})
            paths.push_back(fonts + name);
    std::vector<FontFile> files;
    for (const std::string& path : paths)
        if (Exists(path)) files.push_back({path, 0});
    return files;
}
