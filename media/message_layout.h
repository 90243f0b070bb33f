#pragma once
// Where the parts of the layer's own message box go: the text broken into lines that fit, the
// window sized to them and the "OK" button centred below. Plain code: the text is measured
// through the function it is given.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct LayoutRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct MessageLayout {
    std::vector<std::string> lines;  // UTF-8, no line breaks; line i starts at text.y + i * lineHeight
    int lineHeight = 0;
    LayoutRect text;
    LayoutRect button;
    int width = 0;  // of the window
    int height = 0;
};

// Width in pixels of a UTF-8 text.
using TextMeasure = std::function<int(std::string_view utf8)>;

inline constexpr int kMessageMaxTextWidth = 560;
inline constexpr int kMessageMaxLines = 30;
// The smallest box: the name dialog's size, so that the game's small windows match.
inline constexpr int kMessageMinWidth = 300;
inline constexpr int kMessageMinHeight = 130;

// Lines end at CR LF, LF or CR. A line wider than kMessageMaxTextWidth wraps at its last space
// that fits, or between characters where one word alone is too wide. Past kMessageMaxLines
// the text is cut and the last line ends in "...". roomWidth and roomHeight, where given, are
// the largest window the desktop holds: the text wraps narrower and is cut shorter to fit in
// it, so that the "OK" button stays on the screen. A short text sits in the middle of the space
// above the button.
MessageLayout LayOutMessage(std::string_view utf8, const TextMeasure& measure, int lineHeight,
                            int roomWidth = 0, int roomHeight = 0);
