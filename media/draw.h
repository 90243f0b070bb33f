#pragma once
// Drawing passes on the back buffer: circles and text in a front colour on a back colour.
// Colours are red + green * 256 + blue * 65536. Sprites are drawn outside passes.
#include <cstdint>
#include <string_view>

// Takes the back buffer for drawing and returns an output for drawStart; 0 while no screen is
// open or a pass already holds it.
int32_t screenDrawingOutput();
// Begins drawing on the output; front colour black, back colour white.
int32_t drawStart(int32_t output);
// Ends the pass and gives the back buffer back.
void drawStop();
void drawFrontColor(int32_t color);
void drawBackColor(int32_t color);
// Filled disc in the front colour centred on pixel (x, y): the pixels whose distance to (x, y)
// is below radius - 1/2. It stays inside (x - radius, y - radius) .. (x + radius, y + radius)
// with the right and bottom edges excluded; radius 1 is the single pixel (x, y).
void drawCircle(int32_t x, int32_t y, int32_t radius);
// Writes the Windows-1252 text with its top-left corner at (x, y) in the front colour on an
// opaque box of the back colour, in the default font. Returns the x just right of the text,
// or 0 when no pass is open.
int32_t drawText(int32_t x, int32_t y, std::string_view text);
int32_t colorRgb(int32_t red, int32_t green, int32_t blue);
