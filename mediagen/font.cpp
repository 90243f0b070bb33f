/*
 * Draws text in a stroke font whose glyphs are written as coordinate strings and parsed into a
 * table on first use. Capitals turns UTF-8 into code points, folds small letters to capitals and
 * swaps anything without a glyph for '?', so every later table lookup finds an entry. TextPath
 * turns each stroke into a StrokePath scaled by size / 6 and steps the pen by Advance. TextWidth
 * sums the same advances, and CenteredText uses it to place the text.
 */
#include "mediagen/font.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Glyph {
    float width = 4;
    std::vector<std::vector<Vec2>> strokes;
};

// Strokes on a grid 6 units tall (y down, 0 = top of a capital); "|" starts a new stroke.
struct GlyphSource {
    char32_t cp;
    float width;
    const char* strokes;
};

// Each point must read x,y with nothing between the comma and y, since the parser steps over
// exactly one character after x. Umlaut dots sit at negative y, above the capital.
const GlyphSource sources[] = {
    {'A', 4, "0,6 0,1.4 1.4,0 2.6,0 4,1.4 4,6 | 0,3.6 4,3.6"},
    {'B', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3 | 3,3 4,4 4,5 3,6 0,6"},
    {'C', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', 4, "0,0 3,0 4,1 4,5 3,6 0,6 0,0"},
    {'E', 3.6f, "3.6,0 0,0 0,6 3.6,6 | 0,3 3,3"},
    {'F', 3.6f, "3.6,0 0,0 0,6 | 0,3 3,3"},
    {'G', 4, "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3.4 2.2,3.4"},
    {'H', 4, "0,0 0,6 | 4,0 4,6 | 0,3 4,3"},
    {'I', 0, "0,0 0,6"},
    {'J', 3.6f, "3.6,0 3.6,5 2.6,6 1,6 0,5"},
    {'K', 4, "0,0 0,6 | 4,0 0.3,3.6 | 1.5,2.4 4,6"},
    {'L', 3.6f, "0,0 0,6 3.6,6"},
    {'M', 5, "0,6 0,0 2.5,3.4 5,0 5,6"},
    {'N', 4, "0,6 0,0 4,6 4,0"},
    {'O', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', 4, "0,6 0,0 3,0 4,1 4,2.2 3,3.2 0,3.2"},
    {'Q', 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 2.4,4.4 4,6.2"},
    {'R', 4, "0,6 0,0 3,0 4,1 4,2 3,3 0,3 | 2,3 4,6"},
    {'S', 4, "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', 4, "0,0 4,0 | 2,0 2,6"},
    {'U', 4, "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', 4, "0,0 2,6 4,0"},
    {'W', 5.4f, "0,0 1.35,6 2.7,2 4.05,6 5.4,0"},
    {'X', 4, "0,0 4,6 | 4,0 0,6"},
    {'Y', 4, "0,0 2,3 4,0 | 2,3 2,6"},
    {'Z', 4, "0,0 4,0 0,6 4,6"},
    {0xC4, 4, "0,6 0,1.4 1.4,0 2.6,0 4,1.4 4,6 | 0,3.6 4,3.6 | 1,-1.7 1,-1.3 | 3,-1.7 3,-1.3"},
    {0xD6, 4, "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 1,-1.7 1,-1.3 | 3,-1.7 3,-1.3"},
    {0xDC, 4, "0,0 0,5 1,6 3,6 4,5 4,0 | 1,-1.7 1,-1.3 | 3,-1.7 3,-1.3"},
    {'0', 3.6f, "0.9,0 2.7,0 3.6,0.9 3.6,5.1 2.7,6 0.9,6 0,5.1 0,0.9 0.9,0"},
    {'1', 2, "0.2,1.2 2,0 2,6"},
    {'2', 4, "0,1 1,0 3,0 4,1 4,2.2 0,6 4,6"},
    {'3', 4, "0,1 1,0 3,0 4,1 4,2 3,3 1.5,3 | 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'4', 4, "3,6 3,0 0,4 4,4"},
    {'5', 4, "4,0 0,0 0,2.8 3,2.8 4,3.8 4,5 3,6 1,6 0,5"},
    {'6', 4, "3.5,0 1.5,0 0,1.5 0,5 1,6 3,6 4,5 4,3.8 3,2.8 0,2.8"},
    {'7', 4, "0,0 4,0 1.5,6"},
    {'8', 4, "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0 | 1,3 3,3 4,4 4,5 3,6 1,6 0,5 0,4 1,3"},
    {'9', 4, "0.5,6 2.5,6 4,4.5 4,1 3,0 1,0 0,1 0,2.2 1,3.2 4,3.2"},
    {'.', 0, "0,5.7 0,6"},
    {',', 0.4f, "0.4,5.6 0,6.9"},
    {':', 0, "0,1.7 0,2 | 0,5.7 0,6"},
    {'!', 0, "0,0 0,4 | 0,5.7 0,6"},
    {'?', 4, "0,1 1,0 3,0 4,1 4,2 2,3.4 2,4.2 | 2,5.7 2,6"},
    {'-', 2.6f, "0,3.2 2.6,3.2"},
    {'\'', 0, "0,0 0,1.6"},
    {'/', 3, "0,6.3 3,-0.3"},
    {'\\', 3, "0,-0.3 3,6.3"},
    {'_', 4, "0,6.6 4,6.6"},
    {'(', 1.2f, "1.2,-0.4 0,1 0,5 1.2,6.4"},
    {')', 1.2f, "0,-0.4 1.2,1 1.2,5 0,6.4"},
    {'+', 3, "0,3 3,3 | 1.5,1.5 1.5,4.5"},
    {'=', 3, "0,2.2 3,2.2 | 0,3.8 3,3.8"},
    {' ', 2.2f, ""},
};

const std::map<char32_t, Glyph>& Glyphs()
{
    static const std::map<char32_t, Glyph> table = [] {
        std::map<char32_t, Glyph> t;
        for (const GlyphSource& s : sources) {
            Glyph g;
            g.width = s.width;
            std::vector<Vec2> stroke;
            const char* p = s.strokes;
            // Spaces between points are skipped and '|' closes a stroke. An empty string, as for
            // the space, leaves no strokes, so the glyph only advances the pen.
            while (*p) {
                if (*p == '|') {
                    g.strokes.push_back(std::move(stroke));
                    stroke.clear();
                    ++p;
                    continue;
                }
                if (*p == ' ') {
                    ++p;
                    continue;
                }
                char* end = nullptr;
                float x = std::strtof(p, &end);
                float y = std::strtof(end + 1, &end);  // skips the comma
                stroke.push_back({x, y});
                p = end;
            }
            if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
            t[s.cp] = std::move(g);
        }
        return t;
    }();
    return table;
}

// Code points of the text; malformed bytes are taken as Windows-1252 letters.
std::u32string Decode(std::string_view s)
{
    std::u32string out;
    // Only two-byte sequences are joined: a lead byte from 0xC0 to 0xDF followed by a continuation
    // byte. For 'ä', bytes C3 A4 give (3 << 6) | 0x24 = 0xE4. Every other byte passes through as
    // its own code point.
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            out += static_cast<char32_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F));
            i += 2;
        } else {
            out += c;
            i += 1;
        }
    }
    return out;
}

// Capitals for small letters; the sharp s is written "SS" as in capitals.
std::u32string Capitals(std::string_view text)
{
    std::u32string out;
    for (char32_t c : Decode(text)) {
        // Subtracting 32 maps a to A, and E4, F6, FC to C4, D6, DC, the three accented capitals
        // with glyphs.
        if (c >= 'a' && c <= 'z') c -= 32;
        if (c == 0xE4 || c == 0xF6 || c == 0xFC) c -= 32;
        if (c == 0xDF) {
            out += U"SS";
            continue;
        }
        out += Glyphs().count(c) ? c : U'?';
    }
    return out;
}

float Advance(const Glyph& g, const FontStyle& style)
{
    // The pen step in font units. For 'A' at weight 1 with no spacing it is 4 + 1.5 + 0.6 = 6.1.
    return g.width + 1.5f + style.weight * 0.6f + style.spacing;
}

}  // namespace

Path TextPath(std::string_view text, float x, float y, const FontStyle& style, float grow)
{
    Path path;
    const float unit = style.size / 6.0f;
    const float inset = style.weight * 0.5f;  // the stroke's half width stays inside the box
    float pen = x;
    for (char32_t c : Capitals(text)) {
        const Glyph& g = Glyphs().at(c);
        for (const auto& stroke : g.strokes) {
            std::vector<Vec2> pts;
            // At size 20 and weight 1 (unit 3.33, inset 0.5), a point at y 6 lands at 0.5 + 5 =
            // 5.5 units, and the half stroke brings its edge to 6 units, 20 pixels.
            for (Vec2 v : stroke)
                pts.push_back({pen + (v.x + inset) * unit, y + (inset + v.y * (6 - 2 * inset) / 6) * unit});
            path.Add(StrokePath(pts, style.weight * unit + 2 * grow));
        }
        pen += Advance(g, style) * unit;
    }
    return path;
}

float TextWidth(std::string_view text, const FontStyle& style)
{
    const float unit = style.size / 6.0f;
    float w = 0;
    std::u32string caps = Capitals(text);
    for (char32_t c : caps) w += Advance(Glyphs().at(c), style);
    // Takes the last glyph's trailing gap back off but adds the weight, because that glyph's ink
    // ends width + weight units after its pen. For "I" at weight 1 this leaves 2.1 - 2.1 + 1 = 1
    // unit; empty text stays 0.
    if (!caps.empty()) w -= 1.5f + style.weight * 0.6f + style.spacing - style.weight;
    return w * unit;
}

Path CenteredText(std::string_view text, float cx, float cy, const FontStyle& style, float grow)
{
    // Centres the box TextWidth wide and size tall; grow and marks above the capital are not
    // counted.
    return TextPath(text, cx - TextWidth(text, style) / 2, cy - style.size / 2, style, grow);
}
