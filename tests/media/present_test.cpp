// What the screen window shows after each flip must be the back buffer: scaled by nearest pixel
// into its letterboxed place where the window is of another size, black around it, whatever
// was drawn, whichever way the layer found what changed, and after the window system dropped
// the window's content. The dummy video driver's desktop is 1024 x 768.
#include "media/display_gpu.h"
#include "media/present.h"
#include "media/present_choice.h"

#include "media/media.h"
#include "media/testing.h"
#include "media_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>
#include <string>

namespace {
struct ShowCase {
    const char* name;
    int32_t width, height;
    bool forceRenderer;
    SDL_Rect place;  // where the screen lies in the 1024 x 768 window
    int32_t path;    // screenPresentPath
};

void PrintTo(const ShowCase& c, std::ostream* out)
{
    *out << c.name;
}

const ShowCase kShowCases[] = {
    {"the desktop's size: copied as it is", 1024, 768, false, {0, 0, 1024, 768}, 0},
    {"enlarged, the same shape", 800, 600, false, {0, 0, 1024, 768}, 0},
    {"shrunk, wider: bars above and below", 1680, 1050, false, {0, 64, 1024, 640}, 0},
    {"taller: bars left and right", 600, 800, false, {224, 0, 576, 768}, 0},
    {"through a renderer's texture", 1024, 768, true, {0, 0, 1024, 768}, 1},  // last: see below
};

class Showing : public ::testing::TestWithParam<ShowCase> {
protected:
    void SetUp() override
    {
        ASSERT_NE(mediaStart(), 0);
        screenForceRenderer(GetParam().forceRenderer ? 1 : 0);
    }
    void TearDown() override
    {
        screenForceRenderer(0);
        mediaStop();
    }

    // Whether the window shows the back buffer (read through a view taken before).
    static testing::AssertionResult ShowsBackBuffer(const PixelView& back, const SDL_Rect& place)
    {
        const ShownImage shown = screenShown();
        if (shown.width != 1024 || shown.height != 768)
            return testing::AssertionFailure() << "window " << shown.width << " x " << shown.height;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                uint32_t expected = 0;
                if (x >= place.x && x < place.x + place.w && y >= place.y && y < place.y + place.h) {
                    const int64_t sx = int64_t{x - place.x} * back.width / place.w;
                    const int64_t sy = int64_t{y - place.y} * back.height / place.h;
                    expected = back.pixels[sy * back.pitch + sx];
                }
                const uint32_t got = shown.pixels[static_cast<std::size_t>(y) * shown.width + x] & 0xFFFFFF;
                if (got != expected)
                    return testing::AssertionFailure() << "window pixel " << x << "," << y << " is " << std::hex << got
                                                       << ", not " << expected;
            }
        return testing::AssertionSuccess();
    }

    int32_t Load(int32_t number, int w, int h, const std::vector<uint32_t>& pixels)
    {
        std::string name = "s";
        name += std::to_string(files++);
        name += ".bmp";
        return spriteLoad(number, folder.Write(name, BuildBitmap(w, h, 24, pixels)), 0);
    }
    TempFolder folder;
    int files = 0;
};

TEST_P(Showing, EveryFlipShowsTheBackBuffer)
{
    const ShowCase& c = GetParam();
    ASSERT_NE(screenOpen(c.width, c.height, 32, "Vollbild"), 0);
    screenSetPacing(0);
    EXPECT_EQ(screenPresentPath(), c.path);
    std::mt19937 random(11);
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto image = [&](int w, int h, bool withKey) {
        std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
        for (uint32_t& p : pixels) p = withKey && between(0, 2) == 0 ? 0u : static_cast<uint32_t>(between(1, 0xFFFFFF));
        return pixels;
    };
    const std::vector<uint32_t> background = image(c.width, c.height, false);
    ASSERT_EQ(Load(1, c.width, c.height, background), 1);
    ASSERT_EQ(Load(2, 30, 20, image(30, 20, false)), 1);
    ASSERT_EQ(Load(3, 40, 50, image(40, 50, true)), 1);
    const PixelView back = screenSurface();
    screenFlip();
    ASSERT_TRUE(ShowsBackBuffer(back, c.place)) << "the first frame";

    for (int step = 0; step < 240; ++step) {
        SCOPED_TRACE(step);
        switch (between(0, 9)) {
        case 0:
        case 1: spriteDraw(2, between(-40, c.width + 10), between(-30, c.height + 10)); break;
        case 2:
        case 3: spriteDrawTransparent(3, between(-50, c.width + 10), between(-60, c.height + 10)); break;
        case 4:
            drawStart(screenDrawingOutput());
            drawFrontColor(colorRgb(between(0, 255), 0, 0));
            drawText(between(-20, c.width), between(-10, c.height), std::to_string(step));
            drawCircle(between(-5, c.width + 5), between(-5, c.height + 5), between(1, 20));
            drawStop();
            break;
        case 5: spriteDraw(1, 0, 0); break;  // the background, copied back where drawn over
        case 6: {
            // The game's own drawing of a picture over the whole screen: the areas asked for.
            const PictureCanvas canvas = screenDrawPicture(1, 0, 0, c.width, c.height);
            for (const PixelRect& a : canvas.areas)
                for (int y = a.top; y < a.bottom; ++y)
                    for (int x = a.left; x < a.right; ++x)
                        canvas.view.pixels[static_cast<std::size_t>(y) * canvas.view.pitch + x] =
                            background[static_cast<std::size_t>(y) * c.width + x];
            break;
        }
        case 7: {
            // A single pixel written through the view, anywhere.
            const PixelView now = screenSurface();
            now.pixels[static_cast<std::size_t>(between(0, c.height - 1)) * now.pitch + between(0, c.width - 1)] ^= 0x010101u;
            break;
        }
        default:
            screenFlip();
            ASSERT_TRUE(ShowsBackBuffer(back, c.place));
        }
    }
    screenFlip();
    EXPECT_TRUE(ShowsBackBuffer(back, c.place));
}

// The window system may drop what a window shows (exposed after being covered, focus back
// after Alt+Tab); the flip after it draws the whole window again, bars included. (A renderer
// draws the whole window at every flip anyway.)
class ShowingWindowSurface : public Showing {};

TEST_P(ShowingWindowSurface, AfterTheWindowLostItsContentItIsDrawnWhole)
{
    const ShowCase& c = GetParam();
    ASSERT_NE(screenOpen(c.width, c.height, 32, "Vollbild"), 0);
    screenSetPacing(0);
    const PixelView back = screenSurface();
    for (int32_t y = 0; y < c.height; ++y)
        for (int32_t x = 0; x < c.width; ++x) back.pixels[static_cast<std::size_t>(y) * back.pitch + x] = 0x204060u + x;
    screenFlip();
    SDL_Window* window = SDL_GetWindowFromID(1);
    for (Uint32 id = 1; id < 64 && (window == nullptr || std::string(SDL_GetWindowTitle(window)) != "Vollbild"); ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    const auto scribble = [window] {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_NE(surface, nullptr);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 1, 2, 3));
    };

    for (const char* how : {"exposed", "focus back", "shown again after flips that were not shown"}) {
        SCOPED_TRACE(how);
        scribble();
        if (std::string(how) == "exposed") {
            inputInjectExposed();
        } else if (std::string(how) == "focus back") {
            inputInjectFocus(0);
            screenFlip();
            inputInjectFocus(1);
        } else {
            screenSetPresenting(0);
            screenSurface().pixels[0] = 0xFFFFFFu;
            screenFlip();
            screenSetPresenting(1);
        }
        screenFlip();
        EXPECT_TRUE(ShowsBackBuffer(back, c.place));
    }
}

std::string CaseName(const testing::TestParamInfo<ShowCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, Showing, ::testing::ValuesIn(kShowCases), CaseName);
INSTANTIATE_TEST_SUITE_P(Screens, ShowingWindowSurface,
                         ::testing::ValuesIn(std::begin(kShowCases), std::end(kShowCases) - 1), CaseName);

TEST(PresentPath, ChosenFromWhatTheDisplayTells)
{
    struct Case {
        const char* driver;
        DisplayGpu gpu;
        bool scaling;
        PresentPath path;
    };
    const Case cases[] = {
        // Without scaling a copy of what changed is all it takes, even with a display card.
        {"x11", DisplayGpu::Present, false, PresentPath::WindowSurface},
        {"x11", DisplayGpu::Absent, false, PresentPath::WindowSurface},
        // Scaled: by the card where there is one, else by the layer on the processor.
        {"x11", DisplayGpu::Present, true, PresentPath::Renderer},
        {"windows", DisplayGpu::Present, true, PresentPath::Renderer},
        {"x11", DisplayGpu::Absent, true, PresentPath::WindowSurface},
        {"dummy", DisplayGpu::Absent, true, PresentPath::WindowSurface},
        // The display does not tell: the renderer is made and asked.
        {"wayland", DisplayGpu::Unknown, true, PresentPath::Renderer},
        {"wayland", DisplayGpu::Unknown, false, PresentPath::WindowSurface},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChoosePresentPath(DisplayFacts{c.driver, c.gpu, c.scaling}), c.path)
            << c.driver << " " << static_cast<int>(c.gpu) << (c.scaling ? ", scaling" : "");
}

TEST(PresentPath, DisplaysWithoutCardNeedNoDriverToTell)
{
    EXPECT_EQ(GpuOfDisplay("dummy"), DisplayGpu::Absent);
    EXPECT_EQ(GpuOfDisplay("offscreen"), DisplayGpu::Absent);
    EXPECT_EQ(GpuOfDisplay("windows"), DisplayGpu::Present);
    EXPECT_EQ(GpuOfDisplay("cocoa"), DisplayGpu::Unknown);
}

TEST(PresentPath, RendererOnTheProcessorIsLetGo)
{
    struct Case {
        const char* renderer;
        bool software;
        const char* glRenderer;
        bool onProcessor;
    };
    const Case cases[] = {
        {"opengl", false, "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl", false, "softpipe", true},
        {"opengles2", false, "Mesa swrast", true},
        {"opengl", false, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", false, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"direct3d11", false, "", false},
        {"software", true, "", true},
        {"", false, "", true},  // no renderer could be made
    };
    for (const Case& c : cases)
        EXPECT_EQ(RendererOnProcessor(c.renderer, c.software, c.glRenderer), c.onProcessor)
            << c.renderer << " / " << c.glRenderer;
}
}
