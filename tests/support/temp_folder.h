#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end:
// the one temporary folder of every test.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of `name` (UTF-8) in the folder, in UTF-8.
    std::string operator/(const std::string& name) const;
    // Writes the file `name` (UTF-8) in the folder and returns its path.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);
// Reproducible bytes that are not all alike, so a shifted or repeated chunk shows.
std::string PatternBytes(size_t size, uint32_t seed = 1);
