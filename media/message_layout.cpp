#include "media/message_layout.h"

#include <algorithm>

namespace {
constexpr int kMargin = 16;
constexpr int kGap = 14;  // between the text and the button
constexpr int kMinWidth = 220;
constexpr LayoutRect kButtonSize{0, 0, 80, 25};
// Far more than the lines can show; keeps the measuring of an endless text short.
constexpr std::size_t kMaxBytes = 16384;

bool Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The longest start of the line, cut between characters, that fits; at least one character,
// so that wrapping always moves on.
std::size_t FittingBytes(std::string_view line, const TextMeasure& measure)
{
    std::vector<std::size_t> ends;  // byte ends of the characters
    for (std::size_t i = 1; i <= line.size(); ++i)
        if (i == line.size() || !Continuation(line[i])) ends.push_back(i);
    // Widths grow with the length, so the last fitting end is found by halving.
    std::size_t low = 0, high = ends.size();
    while (low + 1 < high) {
        const std::size_t mid = (low + high) / 2;
        if (measure(line.substr(0, ends[mid])) <= kMessageMaxTextWidth) low = mid;
        else high = mid;
    }
    return ends.empty() ? line.size() : ends[low];
}

void Wrap(std::string_view line, const TextMeasure& measure, std::vector<std::string>& out)
{
    while (out.size() <= static_cast<std::size_t>(kMessageMaxLines)) {
        if (measure(line) <= kMessageMaxTextWidth) {
            out.emplace_back(line);
            return;
        }
        const std::size_t fit = FittingBytes(line, measure);
        const std::size_t space = line.substr(0, fit + (fit < line.size() && line[fit] == ' ')).rfind(' ');
        const std::size_t cut = space != std::string_view::npos && space > 0 ? space : fit;
        out.emplace_back(line.substr(0, cut));
        line.remove_prefix(cut);
        while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
        if (line.empty()) return;
    }
}
}

MessageLayout LayOutMessage(std::string_view utf8, const TextMeasure& measure, int lineHeight)
{
    std::string text(utf8.substr(0, kMaxBytes));
    const bool cut = text.size() < utf8.size();
    while (cut && !text.empty() && Continuation(utf8[text.size()])) text.pop_back();
    // These would show as boxes.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\f' || c == '\v'; }, ' ');

    MessageLayout layout;
    std::string_view rest = text;
    while (layout.lines.size() <= static_cast<std::size_t>(kMessageMaxLines)) {
        const std::size_t end = rest.find_first_of("\r\n");
        Wrap(rest.substr(0, end), measure, layout.lines);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + (rest.substr(end, 2) == "\r\n" ? 2 : 1));
    }
    if (cut || layout.lines.size() > static_cast<std::size_t>(kMessageMaxLines)) {
        layout.lines.resize(std::min<std::size_t>(layout.lines.size(), kMessageMaxLines));
        layout.lines.back() += "...";
    }

    int textWidth = 0;
    for (const std::string& line : layout.lines) textWidth = std::max(textWidth, measure(line));
    layout.lineHeight = std::max(lineHeight, 1);
    layout.width = std::max(kMinWidth, textWidth + 2 * kMargin);
    const int textHeight = layout.lineHeight * static_cast<int>(layout.lines.size());
    layout.text = {kMargin, kMargin, layout.width - 2 * kMargin, textHeight};
    const int buttonTop = layout.text.y + textHeight + kGap;
    layout.button = {(layout.width - kButtonSize.w) / 2, buttonTop, kButtonSize.w, kButtonSize.h};
    layout.height = layout.button.y + layout.button.h + kMargin;
    return layout;
}
