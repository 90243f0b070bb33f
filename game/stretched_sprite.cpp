#include "game/stretched_sprite.h"

#include "media/media.h"

#include <algorithm>

int32_t DisplayStretchedSprite(int32_t sprite, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t transparent)
{
    const PixelView screen = screenSurface();
    const SpriteView source = spriteView(sprite);
    if (screen.pixels == nullptr || source.pixels == nullptr || width < 1 || height < 1) return 0;
    if (source.width < 1 || source.height < 1) return 0;

    // 64-bit corners: x + width must not overflow for any arguments.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, screen.width);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, screen.height);

    // Nearest pixel: target offset t maps to source offset t * sourceSize / targetSize, so the
    // whole source spans the whole rectangle also where the rectangle is cut off.
    for (int64_t ty = top; ty < bottom; ++ty) {
        const int64_t sy = source.clipTop + (ty - y) * source.height / height;
        const uint32_t* from = source.pixels + sy * source.pitch;
        uint32_t* to = screen.pixels + ty * screen.pitch;
        for (int64_t tx = left; tx < right; ++tx) {
            const uint32_t pixel = from[source.clipLeft + (tx - x) * source.width / width];
            if (transparent != 0 && pixel == source.colorKey) continue;
            to[tx] = pixel;
        }
    }
    return 1;
}
