/*
 * Backs the helpers shared by the fuzz targets. A failed check prints its condition and aborts.
 * The first call of EnterWorkFolder makes a temporary folder the working folder, so the file
 * helpers below resolve bare names inside it until exit removes it.
 */
#include "fuzz/fuzz_target.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace {
std::filesystem::path workFolder;

// Moves to / first so the process is not left inside the folder it removes. The error_code
// overloads keep both steps from throwing during exit.
void RemoveWorkFolder()
{
    std::error_code error;
    std::filesystem::current_path("/", error);
    std::filesystem::remove_all(workFolder, error);
}
}

void FuzzCheckFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, condition);
    std::abort();
}

void EnterWorkFolder()
{
    // Later calls return at once because workFolder stays set, so a target may call this for every
    // input.
    if (!workFolder.empty()) return;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/krom-fuzz-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so on success pattern holds the path of the folder it
    // created.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    workFolder = pattern;
    std::filesystem::current_path(workFolder);
    std::atexit(RemoveWorkFolder);
}

void WriteWorkFile(const std::string& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

std::string ReadWorkFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> WorkFolderNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(workFolder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
