#include "media/sprites.h"

#include "common/read_file.h"
#include "media/back_buffer_record.h"
#include "media/bitmap_file.h"
#include "media/layer_state.h"
#include "media/opaque_runs.h"
#include "media/screen.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace {
// Pixels are converted once, at load, to the screen's format, so every draw is a plain copy.
struct Sprite {
    std::vector<uint32_t> pixels;
    int16_t width = 0;
    int16_t height = 0;
    int16_t clipLeft = 0;
    int16_t clipTop = 0;
    uint32_t colorKey = 0;
    OpaqueRuns runs;                // of colorKey
    uint64_t serial = NewSerial();  // the pixels of one serial never change

    void SetKey(uint32_t key)
    {
        colorKey = key;
        runs.Find(pixels.data(), width, height, key);
    }

    static uint64_t NewSerial()
    {
        static uint64_t last = 0;
        return ++last;
    }
};

constexpr int32_t kNumbers = 65536;
// Handles lie far above the numbers, so that a handle never names a numbered sprite.
constexpr int32_t kHandleBase = 0x100000;
// What one bitmap may take: the file read whole (at most 32 MiB; a 32-bit image of the largest
// size the decoder takes is 16 MiB) while it is decoded into at most 16 MiB of pixels; the file
// is freed before the opaque runs are found, which take at most 16 MiB more (a checkerboard's).
// A load thus holds at most 48 MiB at once, and a loaded bitmap at most 32 MiB.
constexpr std::size_t kFileLimit = 32u << 20;

// Numbered sprites replace what their number held; a handle is given once per load and its
// sprite kept until the layer stops, so the game loads its handled sprites once, at start-up
// (the per-band enemy images use numbers of their own).
std::vector<std::unique_ptr<Sprite>> numbered(64);
std::vector<std::unique_ptr<Sprite>> handled;
uint32_t defaultKey = 0;

Sprite* Find(int32_t sprite)
{
    if (sprite >= 0 && sprite < static_cast<int32_t>(numbered.size())) return numbered[sprite].get();
    if (sprite >= kHandleBase && sprite - kHandleBase < static_cast<int32_t>(handled.size()))
        return handled[sprite - kHandleBase].get();
    return nullptr;
}

// Reads and decodes one bitmap file; may throw std::bad_alloc.
std::unique_ptr<Sprite> LoadSprite(std::string_view fileName)
{
    std::optional<BitmapImage> image;
    {
        const auto bytes = ReadWholeFile(fileName, kFileLimit);
        if (!bytes) return nullptr;
        image = DecodeBitmap(*bytes);
    }
    if (!image) return nullptr;
    auto loaded = std::make_unique<Sprite>();
    loaded->pixels = std::move(image->pixels);
    loaded->width = static_cast<int16_t>(image->width);
    loaded->height = static_cast<int16_t>(image->height);
    loaded->SetKey(defaultKey);
    return loaded;
}

int32_t Draw(int32_t sprite, int32_t x, int32_t y, bool transparent)
{
    const Sprite* s = Find(sprite);
    ScreenState& screen = Screen();
    if (s == nullptr || !screen.active || !screen.window) return 0;
    const int64_t W = screen.width, H = screen.height, w = s->width, h = s->height;
    int64_t left = x, top = y;
    if (left >= W || top >= H || left <= -w || top <= -h) return 0;
    const int64_t visibleW = left + w > W ? W - left : w;
    const int64_t visibleH = top + h > H ? H - top : h;
    int64_t skipX = 0, skipY = 0;
    if (left < 0) {
        skipX = -left;
        left = 0;
    }
    if (top < 0) {
        skipY = -top;
        top = 0;
    }
    const int64_t columns = visibleW - skipX;
    const int64_t rows = visibleH - skipY;
    const auto firstRow = static_cast<int32_t>(s->clipTop + skipY);
    const auto firstColumn = static_cast<int32_t>(s->clipLeft + skipX);
    const uint32_t* src = s->pixels.data() + static_cast<std::size_t>(firstRow) * s->width;
    uint32_t* dst = screen.pixels + top * screen.pitch + left;
    const bool wholeScreen = !transparent && x == 0 && y == 0 && columns == W && rows == H;
    const Picture picture{s->serial, 0, 0, s->width, s->height};
    if (wholeScreen) {
        // Drawn again over what it already shows: only the places drawn over since change.
        if (const std::vector<PixelRect>* over = BackBufferDrawnOver(picture)) {
            for (const PixelRect& r : *over)
                for (int32_t row = r.top; row < r.bottom; ++row)
                    std::memcpy(screen.pixels + static_cast<std::size_t>(row) * screen.pitch + r.left,
                                src + static_cast<std::size_t>(row) * s->width + firstColumn + r.left,
                                static_cast<std::size_t>(r.right - r.left) * 4);
            BackBufferCopiedBack(picture);
            return 1;
        }
    }
    if (transparent) {
        for (int32_t row = 0; row < rows; ++row, src += s->width, dst += screen.pitch)
            s->runs.CopyRow(firstRow + row, firstColumn, static_cast<int32_t>(columns), src, dst);
    } else if (columns == s->width && columns == screen.pitch) {
        // Rows follow each other on both sides, as for a full-screen background.
        std::memcpy(dst, src + firstColumn, static_cast<std::size_t>(columns * rows) * 4);
    } else {
        for (int64_t row = 0; row < rows; ++row, src += s->width, dst += screen.pitch)
            std::memcpy(dst, src + firstColumn, static_cast<std::size_t>(columns) * 4);
    }
    if (wholeScreen) BackBufferShows(picture);
    else BackBufferWritten(left, top, left + columns, top + rows);
    return 1;
}
}

int32_t spriteLoad(int32_t sprite, std::string_view fileName, int32_t /*mode*/)
{
    if (sprite != -1 && (sprite < 0 || sprite >= kNumbers)) return 0;
    if (sprite >= 0 && sprite < static_cast<int32_t>(numbered.size())) numbered[sprite].reset();
    try {
        auto loaded = LoadSprite(fileName);
        if (!loaded) return 0;
        if (sprite == -1) {
            handled.push_back(std::move(loaded));
            return kHandleBase + static_cast<int32_t>(handled.size()) - 1;
        }
        if (sprite >= static_cast<int32_t>(numbered.size())) numbered.resize(sprite + 1);
        numbered[sprite] = std::move(loaded);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;  // the game goes on without this image
    }
}

int32_t spriteSetTransparentColor(int32_t sprite, int32_t color)
{
    if (sprite == -1) {
        defaultKey = pixelOfColor(color);
        return 1;
    }
    Sprite* s = Find(sprite);
    if (s == nullptr) return 0;
    try {
        s->SetKey(pixelOfColor(color));
    } catch (const std::bad_alloc&) {
        s->runs = {};  // keyed draws show nothing of it rather than end the game
        return 0;
    }
    return 1;
}

int32_t spriteDraw(int32_t sprite, int32_t x, int32_t y)
{
    return Draw(sprite, x, y, false);
}

int32_t spriteDrawTransparent(int32_t sprite, int32_t x, int32_t y)
{
    return Draw(sprite, x, y, true);
}

int32_t spritesOverlap(int32_t sprite1, int32_t x1, int32_t y1, int32_t sprite2, int32_t x2, int32_t y2)
{
    const Sprite* a = Find(sprite1);
    const Sprite* b = Find(sprite2);
    if (a == nullptr || b == nullptr) return 0;
    const int64_t ax = x1, ay = y1, bx = x2, by = y2;
    return bx < ax + a->width && ax < bx + b->width && ay < by + b->height && by < ay + a->height ? 1 : 0;
}

int32_t spriteWidth(int32_t sprite)
{
    const Sprite* s = Find(sprite);
    return s != nullptr ? s->width : 0;
}

int32_t spriteHeight(int32_t sprite)
{
    const Sprite* s = Find(sprite);
    return s != nullptr ? s->height : 0;
}

int32_t spriteExists(int32_t sprite)
{
    return Find(sprite) != nullptr ? 1 : 0;
}

uint64_t SpriteSerial(int32_t sprite)
{
    const Sprite* s = Find(sprite);
    return s != nullptr ? s->serial : 0;
}

SpriteView spriteView(int32_t sprite)
{
    const Sprite* s = Find(sprite);
    if (s == nullptr) return {};
    return SpriteView{s->pixels.data(), s->width, s->width, s->height, s->clipLeft, s->clipTop, s->colorKey};
}

void SpritesFree()
{
    numbered.clear();
    numbered.resize(64);
    handled.clear();
    defaultKey = 0;
}
