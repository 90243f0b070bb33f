#pragma once
// Shared colours and small drawing helpers that give all pictures one look.
#include <string>

#include "mediagen/font.h"
#include "mediagen/raster.h"

namespace palette {
// the player's side: olive drab, khaki, brass
inline const Rgba olive = Rgb(84, 96, 52);
inline const Rgba oliveDark = Rgb(46, 54, 30);
inline const Rgba khaki = Rgb(196, 182, 128);
inline const Rgba sand = Rgb(214, 196, 150);
inline const Rgba brass = Rgb(226, 178, 74);
inline const Rgba amber = Rgb(255, 190, 60);
// the enemy: slate grey-green with red markings
inline const Rgba enemy = Rgb(92, 104, 98);
inline const Rgba enemyLight = Rgb(140, 152, 140);
inline const Rgba enemyDark = Rgb(50, 58, 56);
inline const Rgba marking = Rgb(196, 36, 32);
inline const Rgba steel = Rgb(120, 126, 130);
inline const Rgba ink = Rgb(22, 24, 20);  // outlines: dark, but never the black key
inline const Rgba skin = Rgb(204, 160, 120);
inline const Rgba glass = Rgb(120, 180, 200);
}  // namespace palette

void Fill(Canvas& c, const Path& p, Rgba color);
// A colour that varies with noise, for painted metal, cloth and earth.
Paint Textured(Rgba base, float amount, float scale, unsigned seed);
// A body shaded from a light top to a dark bottom, with a little texture.
Paint Body(Rgba base, float top, float bottom, float amount = 0.06f, unsigned seed = 7);
// Text with a dark rim and an optional shadow, centred on (cx, cy).
void Label(Canvas& c, const std::string& text, float cx, float cy, const FontStyle& style, const Paint& fill,
           Rgba rim, float rimWidth, float shadow = 0);
void Rivet(Canvas& c, float x, float y, float r, Rgba base);
// Darkens everything already painted towards the edges (a vignette), keeping alpha.
void Vignette(Canvas& c, float strength);
// Fills see-through pockets that the surround cannot reach, so a keyed sprite never shows a hole.
void SealHoles(Canvas& c, Rgba color);
// A five-pointed star, the enemy's marking.
Path StarPath(float cx, float cy, float r);
// Clears the outermost ring of pixels, so a keyed sprite always has a see-through surround.
void ClearBorder(Canvas& c);
