#pragma once
// Windows bitmap files decoded to plain 32-bit pixels; no SDL involved, so anything can check
// a bitmap file with it.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first, width * height
};

// Uncompressed images of 1, 4, 8, 16, 24 or 32 bits per pixel (16 and 32 also with bit masks),
// rows bottom-up or top-down, palettes expanded. Nothing for other formats and for files whose
// headers, palette or pixel rows do not fit inside the bytes; at most 32767 pixels a side and
// 2^22 pixels in all.
std::optional<BitmapImage> DecodeBitmap(std::span<const uint8_t> bytes);
