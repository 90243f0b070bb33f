/*
 * Draws onto the screen's back buffer. A caller first takes the single output with
 * screenDrawingOutput, opens it with drawStart, draws circles and text in the current front and
 * back colours, and ends with drawStop, which gives the output back. Drawing() gates every draw on
 * the drawing flag and an open window. Each pixel write is clipped to the screen and reported to
 * BackBufferWritten as a rectangle. Colours are integers with red in the low byte and blue in the
 * high one, as colorRgb builds them, and pixelOfColor turns them into pixels.
 */
#include "media/draw.h"

#include "common/cp1252.h"
#include "media/back_buffer_record.h"
#include "media/layer_state.h"
#include "media/screen.h"
#include "media/text_images.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int32_t kOutput = 1;  // the one drawing output: the back buffer
constexpr int32_t kBlack = 0;
constexpr int32_t kWhite = 0xFFFFFF;

// The colours persist between draw calls; drawStart resets them to black on white.
int32_t frontColor = kBlack;
int32_t backColor = kWhite;

bool Drawing()
{
    const ScreenState& s = Screen();
    return s.drawing && s.window;
}

// Fills the inclusive span from left to right on row y, clipped to the screen. It reports the
// half-open rectangle from left to right + 1.
void FillSpan(ScreenState& s, int64_t y, int64_t left, int64_t right, uint32_t pixel)
{
    left = std::max<int64_t>(left, 0);
    right = std::min<int64_t>(right, s.width - 1);
    if (y < 0 || y >= s.height || left > right) return;
    // pitch counts uint32_t pixels, not bytes, since it offsets a uint32_t pointer.
    uint32_t* row = s.pixels + y * s.pitch;
    std::fill(row + left, row + right + 1, pixel);
    BackBufferWritten(left, y, right + 1, y + 1);
}
}

int32_t screenDrawingOutput()
{
    ScreenState& s = Screen();
    // There is only one holder: a second call returns 0 until drawStop gives the output back.
    if (!s.window || s.outputTaken) return 0;
    s.outputTaken = true;
    return kOutput;
}

int32_t drawStart(int32_t output)
{
    ScreenState& s = Screen();
    // Only the number handed out by screenDrawingOutput, still held, opens drawing.
    if (output != kOutput || !s.outputTaken || !s.window) return 0;
    s.drawing = true;
    frontColor = kBlack;
    backColor = kWhite;
    return 1;
}

void drawStop()
{
    ScreenState& s = Screen();
    // Both flags are cleared, so drawing again needs screenDrawingOutput first.
    s.drawing = false;
    s.outputTaken = false;
}

void drawFrontColor(int32_t color)
{
    frontColor = color;
}

void drawBackColor(int32_t color)
{
    backColor = color;
}

void drawCircle(int32_t x, int32_t y, int32_t radius)
{
    if (!Drawing() || radius < 1) return;
    ScreenState& s = Screen();
    const uint32_t pixel = pixelOfColor(frontColor);
    // Pixel (x + dx, y + dy) belongs to the disc when 4 (dx^2 + dy^2) < (2 radius - 1)^2. With
    // any radius and centre, dy and dx fit in 33 bits, so the squares need 128 bits; only the
    // screen's rows are visited, each filled as one span clipped to the screen.
    using Wide = __int128;
    const int64_t r = radius;
    // For radius 3 the limit is 25. Row dy 0 allows dx up to 2 (a 5-pixel span), and row dy 2
    // leaves 25 - 16 = 9, allowing dx up to 1 (3 pixels). Radius 1 gives a single pixel.
    const Wide limit = Wide{2 * r - 1} * (2 * r - 1);
    // Only rows within r - 1 of the centre that lie on the screen are visited.
    const int64_t top = std::max<int64_t>(int64_t{y} - r + 1, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + r - 1, s.height - 1);
    for (int64_t py = top; py <= bottom; ++py) {
        const int64_t dy = py - y;
        const Wide room = limit - Wide{4} * dy * dy;  // 4 dx^2 must stay below this
        if (room <= 0) continue;
        // The double square root is only an estimate. The two loops correct half to the largest
        // value with 4 half^2 below room.
        auto half = static_cast<int64_t>(std::sqrt(static_cast<double>(room) / 4.0));
        while (half > 0 && Wide{4} * half * half >= room) --half;
        while (Wide{4} * (half + 1) * (half + 1) < room) ++half;
        FillSpan(s, py, int64_t{x} - half, int64_t{x} + half, pixel);
    }
}

int32_t drawText(int32_t x, int32_t y, std::string_view text)
{
    if (!Drawing()) return 0;
    ScreenState& s = Screen();
    // The text ends at its first NUL byte and is then converted to UTF-8.
    const std::string utf8 = Cp1252ToUtf8(text.substr(0, text.find('\0')));
    // With nothing to draw or no font, x comes back unchanged and no pixels are touched.
    if (utf8.empty() || !s.font) return x;
    const TextImage* image = TextImageOf(s.font.get(), utf8, frontColor, backColor);
    if (image == nullptr) return x;
    // The image rectangle is clipped to the screen, and src skips the clipped columns and rows of
    // the image.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + image->width, s.width);
    const int64_t top = std::max<int64_t>(y, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + image->height, s.height);
    // Testing left < right in the loop skips every copy when the text lies wholly left or right of
    // the screen.
    for (int64_t py = top; left < right && py < bottom; ++py) {
        const uint32_t* src = image->pixels.data() + (py - y) * image->width + (left - x);
        std::copy(src, src + (right - left), s.pixels + py * s.pitch + left);
    }
    BackBufferWritten(left, top, right, bottom);
    // Returns the x just right of the text, capped at INT32_MAX; for example, x 10 with an image
    // 40 wide gives 50.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{x} + image->width, INT32_MAX));
}

int32_t colorRgb(int32_t red, int32_t green, int32_t blue)
{
    // For example, (255, 0, 0) gives 0xFF and (0, 0, 255) gives 0xFF0000. The parts are not
    // masked, so red 256 gives the same value as green 1.
    return static_cast<int32_t>(static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                                static_cast<uint32_t>(blue) * 65536u);
}
