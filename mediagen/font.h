#pragma once
// The game's own lettering: a chamfered stroke font of capitals, digits and a few signs, in the
// stencilled look of military markings. Text is UTF-8; small letters are drawn as capitals.
#include <string_view>

#include "mediagen/raster.h"

struct FontStyle {
    float size = 20;      // height of a capital in pixels
    float weight = 1.0f;  // stroke width in font units (a capital is 6 units tall)
    float spacing = 0;    // extra space between letters, in font units
};

// Path of the text with the top-left of its first capital at (x, y). `grow` widens every stroke
// by that many pixels on each side without moving the letters (for rims and glows).
Path TextPath(std::string_view text, float x, float y, const FontStyle& style, float grow = 0);
float TextWidth(std::string_view text, const FontStyle& style);
// Path of the text centred on (cx, cy).
Path CenteredText(std::string_view text, float cx, float cy, const FontStyle& style, float grow = 0);
