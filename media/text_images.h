#pragma once
// Texts rendered once and kept as back-buffer pixels, so that a text drawn again in the same
// colours (the HUD from frame to frame, the hit points over many enemies) is a copy of rows
// instead of a new layout and rendering by the font engine. The store is bounded
// (text_images.cpp): the images shown longest ago go first.
#include "media/sdl_handles.h"

#include <cstdint>
#include <string>
#include <vector>

struct TextImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows of width pixels
};

// The UTF-8 text in the font, front colour on an opaque box of the back colour (colours as
// red + green * 256 + blue * 65536); null when the font cannot render it. The image stays
// valid until the next call.
const TextImage* TextImageOf(TTF_Font* font, const std::string& utf8, int32_t front, int32_t back);

// What the store holds now, against its bound, and how many images it rendered so far.
struct TextImagesKept {
    std::size_t images = 0;
    std::size_t pixels = 0;
    std::size_t pixelLimit = 0;
    uint64_t renders = 0;
};
TextImagesKept TextImagesHeld();
// Lets go of every kept image (the layer stops, or its font goes).
void TextImagesFree();
