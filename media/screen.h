#pragma once
// The game's full screen: one window filling the desktop that shows a back buffer of the chosen
// size, scaled and letterboxed, flipped once per frame at no more than 60 frames per second.
// All operations run on the game's main thread.
#include <cstdint>
#include <string_view>
#include <vector>

// Starts the layer (video, events, default font, sprite table). Nonzero on success.
int32_t mediaStart();
// 1 when the layer started on a display. 0 when it did not start, or when SDL, left to choose,
// fell back on a video driver that shows nothing (offscreen, dummy) because no desktop session
// was found; a driver named in SDL_VIDEODRIVER is taken as asked for, as the tests do.
int32_t mediaHasDisplay();
// Releases everything the layer holds: sounds, sprites, screen, font, threads' bookkeeping.
void mediaStop();

// Opens the screen with the chosen logical size; only 32 bits per pixel are supported.
// The title is a Windows-1252 text. Nonzero on success, 0 on failure.
int32_t screenOpen(int32_t width, int32_t height, int32_t depth, std::string_view title);
void screenClose();
// Ends an open drawing pass, handles pending window events, shows the back buffer (only while
// active) and waits for the next 1/60 s slot.
void screenFlip();
// The same for a screen that only input changes (the title menu): where the platform can sleep
// until input (the page), a flip that showed nothing new, with no input since, then sleeps until
// the next input (or a quarter second) instead of drawing the same frame 60 times a second.
void screenFlipStill();

// 1 while a screen is open and the window has the focus.
int32_t screenActive();
// Size of the current drawing surface (the back buffer); 0 while no screen is open.
int32_t screenWidth();
int32_t screenHeight();

// The back buffer as plain pixels, 0x00RRGGBB each (see pixelOfColor); pixels is null while no
// screen is open. Pitch counts pixels, not bytes. For the game's own drawing (stretched sprites):
// write through the view before the layer's next drawing operation or flip.
struct PixelView {
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    int32_t width = 0;
    int32_t height = 0;
};
PixelView screenSurface();

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;   // exclusive
    int32_t bottom = 0;  // exclusive
};
// The back buffer for the game's own drawing of a picture over the whole screen: the sprite
// scaled into the rectangle (x, y, width, height), which must cover the screen, giving the
// same pixels whenever drawn with the same arguments. areas are what the caller must draw
// (through the view, at once, nothing else): the whole screen where the back buffer does not
// show that picture, else only what was drawn over it since. Afterwards the back buffer counts
// as showing the picture whole. Without a screen or sprite, pixels is null and areas empty.
struct PictureCanvas {
    PixelView view;
    std::vector<PixelRect> areas;
};
PictureCanvas screenDrawPicture(int32_t sprite, int32_t x, int32_t y, int32_t width, int32_t height);

// A colour red + green * 256 + blue * 65536 as a pixel of the screen's format, and back.
uint32_t pixelOfColor(int32_t color);
int32_t colorOfPixel(uint32_t pixel);
