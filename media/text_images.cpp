#include "media/text_images.h"

#include <list>
#include <string_view>
#include <unordered_map>

namespace {
// The kept images are bounded by their pixels: at most 2^17 (512 KB), several times what one
// frame of a round shows (the HUD's eight lines and the enemies' hit points, some 20,000
// pixels). Beyond it the images shown longest ago go first: the texts of the frames being
// drawn stay, and one that changed (each new score, each new kill count) goes once it is no
// longer shown. A single image larger than the bound is kept alone.
constexpr std::size_t kPixelLimit = std::size_t{1} << 17;

struct Kept {
    std::string key;  // the two colours and the text
    TextImage image;
};

struct Store {
    TTF_Font* font = nullptr;  // the font the images were rendered with
    std::size_t pixels = 0;
    uint64_t renders = 0;
    std::list<Kept> byUse;                                                  // the image shown last first
    std::unordered_map<std::string_view, std::list<Kept>::iterator> index;  // keys live in byUse

    void Clear()
    {
        index.clear();
        byUse.clear();
        pixels = 0;
    }
};

Store store;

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
    if (store.font != font) {
        store.Clear();
        store.font = font;
    }
    std::string key(8, '\0');
    for (int i = 0; i < 4; ++i) {
        key[i] = static_cast<char>(static_cast<uint32_t>(front) >> (8 * i));
        key[4 + i] = static_cast<char>(static_cast<uint32_t>(back) >> (8 * i));
    }
    key += utf8;
    if (const auto found = store.index.find(key); found != store.index.end()) {
        store.byUse.splice(store.byUse.begin(), store.byUse, found->second);
        return &found->second->image;
    }

    TextImage image;
    if (!Render(font, utf8, front, back, image)) return nullptr;
    ++store.renders;
    store.pixels += image.pixels.size();
    store.byUse.push_front(Kept{std::move(key), std::move(image)});
    store.index.emplace(store.byUse.front().key, store.byUse.begin());
    while (store.pixels > kPixelLimit && store.byUse.size() > 1) {
        const Kept& oldest = store.byUse.back();
        store.pixels -= oldest.image.pixels.size();
        store.index.erase(oldest.key);
        store.byUse.pop_back();
    }
    return &store.byUse.front().image;
}

TextImagesKept TextImagesHeld()
{
    return TextImagesKept{store.byUse.size(), store.pixels, kPixelLimit, store.renders};
}

void TextImagesFree()
{
    store.Clear();
    store.font = nullptr;
}
