#pragma once
// The game folder that the build filled with the generator's output, and small readers that look at the files the way a reviewer would: pixel by pixel, sample by sample.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The game folder the build wrote (files/ inside it).
std::filesystem::path GeneratedGameFolder();
// Path of a system name ("files\schließen.bmp", Windows-1252) inside a game folder.
std::filesystem::path FileIn(const std::filesystem::path& gameFolder, const std::string& systemName);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, top row first
    uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
};
// Reads an uncompressed 24-bit Windows bitmap; w and h stay 0 for anything else.
Pixels ReadBmp(const std::filesystem::path& path);

struct Wave {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};
Wave ReadWave(const std::filesystem::path& path);
