/*
 * Makes and removes the per-test temporary folder, and reads and writes whole files by path.
 * TempFolder builds UTF-8 paths inside its folder with operator/, and Write goes through
 * WriteBytes, which throws when the bytes cannot be written. ReadBytes returns an empty string for
 * a file it cannot open.
 */
#include "temp_folder.h"

#include "common/open_path.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

TempFolder::TempFolder()
{
    // A new folder of a random name: create_directory fails on one already there.
    std::random_device random;
    // Up to 100 random names are tried; if every one already exists, the constructor throws.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() / ("krom-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::operator/(const std::string& name) const
{
    const std::u8string path = (path_ / FileSystemPath(name)).u8string();
    return std::string(path.begin(), path.end());
}

std::string TempFolder::Write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    const std::string path = *this / name;
    WriteBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(FileSystemPath(path), std::ios::binary | std::ios::ate);
    // The file is opened at its end, so tellg gives its size; a file that cannot be opened yields
    // an empty string.
    std::string bytes(in ? static_cast<size_t>(in.tellg()) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

std::string PatternBytes(size_t size, uint32_t seed)
{
    std::string bytes(size, '\0');
    // Each byte is the low byte of the state after one xorshift step. With seed 0 the state starts
    // at 1, becomes 0x2001, stays 0x2001, then becomes 0x42021, so the first byte is 0x21.
    uint32_t state = seed * 2654435761u + 1;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}
