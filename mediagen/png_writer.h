#pragma once
// PNG files for review pictures: stored (uncompressed) deflate blocks, so no library is needed.
#include <cstdint>
#include <vector>

#include "mediagen/bitmap.h"

std::vector<uint8_t> EncodePng(const Bitmap& b);
