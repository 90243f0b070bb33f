#pragma once
// Windows bitmap files, 24 bits a pixel, the way the game and the launcher load them.
#include <cstdint>
#include <vector>

#include "mediagen/bitmap.h"

std::vector<uint8_t> EncodeBmp(const Bitmap& b);
