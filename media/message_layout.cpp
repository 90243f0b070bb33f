#include "media/message_layout.h"

#include <algorithm>

namespace {
constexpr int kMargin = 16;
constexpr int kGap = 14;  // between the text and the button
constexpr LayoutRect kButtonSize{0, 0, 80, 25};
// Far more than the lines can show; keeps the measuring of an endless text short.
constexpr std::size_t kMaxBytes = 16384;

// How wide a line and how many lines this box may have.
struct Limits {
    int textWidth = kMessageMaxTextWidth;
    std::size_t lines = kMessageMaxLines;
};

bool Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest start of the line, cut between characters, that fits; at least one character,
// so that wrapping always moves on.
std::size_t FittingBytes(std::string_view line, const TextMeasure& measure, int width)
{
    std::vector<std::size_t> ends;  // byte ends of the characters
    for (std::size_t i = 1; i <= line.size(); ++i)
        if (i == line.size() || !Continuation(line[i])) ends.push_back(i);
    // Widths grow with the length, so the last fitting end is found by halving.
    std::size_t low = 0, high = ends.size();
    while (low + 1 < high) {
        const std::size_t mid = (low + high) / 2;
        if (measure(line.substr(0, ends[mid])) <= width) low = mid;
        else high = mid;
    }
    return ends.empty() ? line.size() : ends[low];
}

void Wrap(std::string_view line, const TextMeasure& measure, const Limits& limits, std::vector<std::string>& out)
{
    while (out.size() <= limits.lines) {
        if (measure(line) <= limits.textWidth) {
            out.emplace_back(line);
            return;
        }
        const std::size_t fit = FittingBytes(line, measure, limits.textWidth);
        const std::size_t space = line.substr(0, fit + (fit < line.size() && line[fit] == ' ')).rfind(' ');
        const std::size_t cut = space != std::string_view::npos && space > 0 ? space : fit;
        out.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty()) return;
    }
}
}

MessageLayout LayOutMessage(std::string_view utf8, const TextMeasure& measure, int lineHeight, int roomWidth,
                            int roomHeight)
{
    MessageLayout layout;
    layout.lineHeight = std::max(lineHeight, 1);
    // A desktop too small even for one line and the button still gets both.
    Limits limits;
    if (roomWidth > 0) limits.textWidth = std::clamp(roomWidth - 2 * kMargin, 1, kMessageMaxTextWidth);
    if (roomHeight > 0) {
        const int lines = (roomHeight - 2 * kMargin - kGap - kButtonSize.h) / layout.lineHeight;
        limits.lines = static_cast<std::size_t>(std::clamp(lines, 1, kMessageMaxLines));
    }

    std::string text(utf8.substr(0, kMaxBytes));
    const bool cut = text.size() < utf8.size();
    while (cut && !text.empty() && Continuation(utf8[text.size()])) text.pop_back();
    // These would show as boxes.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\f' || c == '\v'; }, ' ');

    std::string_view rest = text;
    while (layout.lines.size() <= limits.lines) {
        const std::size_t end = rest.find_first_of("\r\n");
        Wrap(rest.substr(0, end), measure, limits, layout.lines);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    if (cut || layout.lines.size() > limits.lines) {
        layout.lines.resize(std::min(layout.lines.size(), limits.lines));
        layout.lines.back() += "...";
    }

    int textWidth = 0;
    for (const std::string& line : layout.lines) textWidth = std::max(textWidth, measure(line));
    const int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
    const int neededHeight = kMargin + textHeight + kGap + kButtonSize.h + kMargin;
    layout.width = std::max(kMessageMinWidth, textWidth + 2 * kMargin);
    layout.height = std::max(kMessageMinHeight, neededHeight);
    layout.text = {kMargin, kMargin + (layout.height - neededHeight) / 2, layout.width - 2 * kMargin, textHeight};
    layout.button = {(layout.width - kButtonSize.w) / 2, layout.height - kMargin - kButtonSize.h, kButtonSize.w,
                     kButtonSize.h};
    return layout;
}
