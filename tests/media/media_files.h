#pragma once
#include "temp_folder.h"
// Small bitmap and wave files built in memory for the media tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A Windows bitmap with a 40-byte header. values are top row first: palette indices for 8 bits
// per pixel or fewer, 0xRRGGBB otherwise.
std::vector<uint8_t> BuildBitmap(int width, int height, int bitsPerPixel, const std::vector<uint32_t>& values,
                                 const std::vector<uint32_t>& palette = {}, bool topDown = false);
// A PCM wave: "RIFF", "WAVE", a 16-byte "fmt " chunk, then the extra chunks, then "data".
std::vector<uint8_t> BuildWave(int channels, int sampleRate, int bits, const std::vector<uint8_t>& samples,
                               const std::vector<uint8_t>& extraChunks = {});
void PutU16(std::vector<uint8_t>& b, std::size_t at, uint32_t v);
void PutU32(std::vector<uint8_t>& b, std::size_t at, uint32_t v);

// A fresh folder for one test, removed afterwards.
