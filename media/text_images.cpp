#include "media/text_images.h"

#include <unordered_map>

namespace {
// Kept images are let go all at once beyond this many pixels (4 MB): a game shows a few dozen
// texts at a time, so the store only fills up when texts keep changing.
constexpr std::size_t kPixelLimit = std::size_t{1} << 20;

struct Store {
    TTF_Font* font = nullptr;  // the font the images were rendered with
    std::size_t pixels = 0;
    std::unordered_map<std::string, TextImage> images;
};

SDL_Color SdlColorOf(int32_t color)
{
    const uint32_t c = static_cast<uint32_t>(color);
    return SDL_Color{static_cast<Uint8>(c & 0xFF), static_cast<Uint8>((c >> 8) & 0xFF),
                     static_cast<Uint8>((c >> 16) & 0xFF), 255};
}

bool Render(TTF_Font* font, const std::string& utf8, int32_t front, int32_t back, TextImage& image)
{
    SurfacePtr rendered(TTF_RenderUTF8_Shaded(font, utf8.c_str(), SdlColorOf(front), SdlColorOf(back)));
    if (!rendered) return false;
    // The shaded text is 8 bits per pixel: 0 the back colour, up to the front colour.
    const SDL_Palette* palette = rendered->format->palette;
    uint32_t lookup[256] = {};
    for (int i = 0; palette != nullptr && i < palette->ncolors && i < 256; ++i)
        lookup[i] = (uint32_t{palette->colors[i].r} << 16) | (palette->colors[i].g << 8) | palette->colors[i].b;
    image.width = rendered->w;
    image.height = rendered->h;
    image.pixels.resize(static_cast<std::size_t>(rendered->w) * static_cast<std::size_t>(rendered->h));
    for (int row = 0; row < rendered->h; ++row) {
        const auto* src = static_cast<const uint8_t*>(rendered->pixels) + row * rendered->pitch;
        uint32_t* dst = image.pixels.data() + static_cast<std::size_t>(row) * rendered->w;
        for (int column = 0; column < rendered->w; ++column) dst[column] = lookup[src[column]];
    }
    return true;
}
}

const TextImage* TextImageOf(TTF_Font* font, const std::string& utf8, int32_t front, int32_t back)
{
    static Store store;
    if (store.font != font) {
        store.images.clear();
        store.pixels = 0;
        store.font = font;
    }
    // The two colours and the text, one key.
    std::string key(8, '\0');
    for (int i = 0; i < 4; ++i) {
        key[i] = static_cast<char>(static_cast<uint32_t>(front) >> (8 * i));
        key[4 + i] = static_cast<char>(static_cast<uint32_t>(back) >> (8 * i));
    }
    key += utf8;
    if (const auto found = store.images.find(key); found != store.images.end()) return &found->second;

    TextImage image;
    if (!Render(font, utf8, front, back, image)) return nullptr;
    if (store.pixels + image.pixels.size() > kPixelLimit) {
        store.images.clear();
        store.pixels = 0;
    }
    store.pixels += image.pixels.size();
    return &store.images.emplace(std::move(key), std::move(image)).first->second;
}
