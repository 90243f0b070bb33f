#pragma once
// Sprites: images loaded from Windows bitmaps, addressed by a number the caller chooses
// (0 to 65535) or, when loaded with -1, by the handle that loading returns. An operation on a
// number or handle that names no sprite does nothing and returns 0.
#include <cstdint>
#include <string_view>

// Loads the bitmap file (the system's Windows-1252 name, backslashes allowed) into the sprite.
// Returns the handle for -1, 1 for a number, 0 on failure (missing file, not a bitmap,
// unsupported or broken content). Works before a screen is open.
int32_t spriteLoad(int32_t sprite, std::string_view fileName, int32_t mode);
// Colour key of one sprite; with -1 the default key for sprites loaded later (black at start).
int32_t spriteSetTransparentColor(int32_t sprite, int32_t color);
// Copies the sprite to the back buffer with its top-left corner at (x, y), clipped to the
// screen; only while the screen is active.
int32_t spriteDraw(int32_t sprite, int32_t x, int32_t y);
// The same, leaving out the pixels of the sprite's transparent colour.
int32_t spriteDrawTransparent(int32_t sprite, int32_t x, int32_t y);
// 1 if the two placed rectangles overlap (touching is not overlapping), else 0.
int32_t spritesOverlap(int32_t sprite1, int32_t x1, int32_t y1, int32_t sprite2, int32_t x2, int32_t y2);
int32_t spriteWidth(int32_t sprite);
int32_t spriteHeight(int32_t sprite);
int32_t spriteExists(int32_t sprite);

// Read-only view of a loaded sprite for the game's own drawing; pixels is null when the
// sprite does not exist. The drawn area starts at (clipLeft, clipTop) within the pixels.
struct SpriteView {
    const uint32_t* pixels = nullptr;
    int32_t pitch = 0;  // in pixels
    int16_t width = 0;
    int16_t height = 0;
    int16_t clipLeft = 0;
    int16_t clipTop = 0;
    uint32_t colorKey = 0;  // a pixel value, compare with the pixels directly
};
SpriteView spriteView(int32_t sprite);
