#pragma once
// PNG files for review pictures and the desktop icons: stored (uncompressed) deflate blocks, so
// no library is needed.
#include <cstdint>
#include <vector>

#include "mediagen/bitmap.h"

std::vector<uint8_t> EncodePng(const Bitmap& b);
// With the canvas's coverage as the alpha channel (straight, as PNG has it).
std::vector<uint8_t> EncodePngWithAlpha(const Canvas& c);
