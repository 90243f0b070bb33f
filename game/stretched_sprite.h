#pragma once
// Drawing a sprite scaled into any rectangle of the screen, which the media layer does not offer.
#include <cstdint>

// Scales the sprite's drawn area into the rectangle (x, y, width, height) of the back buffer,
// clipped to the screen: the part outside is cut off, not squeezed in. transparent != 0 leaves
// out the sprite's transparent colour. Returns 1 when drawn; 0 with nothing drawn when no screen
// is open, the sprite does not exist, or width or height is below 1.
int32_t DisplayStretchedSprite(int32_t sprite, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t transparent);
