#pragma once
// What every fuzz target shares: the entry point libFuzzer (or the corpus replay) calls, a check
// that stops the run with a message when something that must always hold does not, and a private
// work folder for the readers that take a file name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Aborts with the failed condition, so libFuzzer keeps the input as a crash.
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : FuzzCheckFailed(#condition, __FILE__, __LINE__))

// Makes a fresh folder under $TMPDIR (or /tmp) the working folder, once per process; it is
// removed at exit. The readers under test resolve their fixed file names against it.
void EnterWorkFolder();
// Writes the bytes as the named file of the work folder, replacing what it held.
void WriteWorkFile(const std::string& name, std::string_view bytes);
// The whole content of a file of the work folder; empty when it is missing.
std::string ReadWorkFile(const std::string& name);
// The names in the work folder, sorted.
std::vector<std::string> WorkFolderNames();

inline std::string_view AsText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
