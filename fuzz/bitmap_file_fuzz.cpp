// Bitmap decoding: any bytes give an image within the caps, built only from bytes the file holds,
// or nothing.
#include "fuzz/fuzz_target.h"
#include "media/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto image = DecodeBitmap(std::span<const uint8_t>(data, size));
    if (!image) return 0;
    FUZZ_CHECK(image->width >= 1 && image->width <= 32767);
    FUZZ_CHECK(image->height >= 1 && image->height <= 32767);
    const uint64_t pixels = static_cast<uint64_t>(image->width) * static_cast<uint64_t>(image->height);
    FUZZ_CHECK(pixels <= (uint64_t{1} << 22));  // 2048 x 2048
    FUZZ_CHECK(image->pixels.size() == pixels);
    // At least one bit of the file per pixel: no image is made up from bytes that are not there.
    FUZZ_CHECK(pixels <= static_cast<uint64_t>(size) * 8);
    for (const uint32_t pixel : image->pixels) FUZZ_CHECK(pixel <= 0xFFFFFFu);
    return 0;
}
