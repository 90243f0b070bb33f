/*
 * Tests LayOutMessage with a fixed measure of 7 pixels per character and 15-pixel lines, so
 * expected sizes can be worked out by hand. The tests cover how text is split and wrapped into
 * lines, how the box, the text rectangle and the button are sized and placed, and how overlong
 * text is cut to a bounded number of lines ending in "...".
 */
#include "media/message_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr int kCharWidth = 7;
constexpr int kLine = 15;

// 7 pixels per character, counting UTF-8 sequences as one.
int Measure(std::string_view utf8)
{
    // A byte counts unless it is a UTF-8 continuation byte (10xxxxxx), so the two-byte "ü"
    // measures 7, like "u".
    return kCharWidth * static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           }));
}

MessageLayout Lay(std::string_view text)
{
    return LayOutMessage(text, Measure, kLine);
}

int Widest(const MessageLayout& layout)
{
    int widest = 0;
    for (const auto& line : layout.lines) widest = std::max(widest, Measure(line));
    return widest;
}

TEST(MessageLayout, LineBreaksAreKept)
{
    // \n, \r\n and \r each end one line, and the empty line between two \n is kept, giving six
    // lines.
    const auto layout = Lay("eins\nzwei\r\ndrei\rvier\n\nsechs");
    EXPECT_EQ(layout.lines, (std::vector<std::string>{"eins", "zwei", "drei", "vier", "", "sechs"}));
    EXPECT_EQ(Lay("").lines, std::vector<std::string>{""});
    EXPECT_EQ(Lay("a\tb").lines, std::vector<std::string>{"a b"});
}

TEST(MessageLayout, WindowFitsTheTextAndTheButtonSitsBelowIt)
{
    const auto small = Lay("OK?");
    // Seven lines: the 60-character one (420 pixels wide), "kurz", four empty ones and "lang".
    const auto wide = Lay(std::string(60, 'x') + "\nkurz\n\n\n\n\nlang");
    EXPECT_GT(wide.width, small.width);
    EXPECT_GE(wide.text.w, Measure(std::string(60, 'x')));
    EXPECT_LE(wide.text.x + wide.text.w, wide.width);
    EXPECT_GT(wide.height, small.height);
    for (const auto& l : {small, wide}) {
        EXPECT_EQ(l.lineHeight, kLine);
        EXPECT_EQ(l.text.h, kLine * static_cast<int>(l.lines.size()));
        EXPECT_GE(l.button.y, l.text.y + l.text.h);
        EXPECT_LE(l.button.y + l.button.h, l.height);
        // A difference of at most 1 allows for the odd pixel left over when centring.
        EXPECT_LE(std::abs(2 * l.button.x + l.button.w - l.width), 1);  // centred
        EXPECT_GT(l.button.w, 0);
        EXPECT_GT(l.text.x, 0);
    }
}

TEST(MessageLayout, AShortTextGetsTheNameDialogsSizeAndSitsInTheMiddleAboveTheButton)
{
    const auto box = Lay("Konnte kein Vollbild erstellen ");
    EXPECT_EQ(box.width, kMessageMinWidth);
    EXPECT_EQ(box.height, kMessageMinHeight);
    const int above = box.text.y, below = box.button.y - (box.text.y + box.text.h);
    // The space above the text and the space below it may differ by at most one line height.
    EXPECT_LE(std::abs(above - below), 15);
    EXPECT_EQ(box.height - (box.button.y + box.button.h), box.text.x);  // the margin
}

TEST(MessageLayout, TheBoxFitsTheRoomTheDesktopHasWithItsButton)
{
    std::string text;
    // The literal is split after \xBC because a hex escape takes every hex digit that follows, so
    // "be" would otherwise join it.
    for (int i = 0; i < 60; ++i) text += "Die feindlichen Truppen haben dein Lager \xC3\xBC"
                                         "berrannt!\n";
    struct Room {
        int w, h;
    };
    // 1280 x 900 at 2x, 1920 x 1080 at 2.5x, and smaller than the smallest box.
    for (const Room room : {Room{640, 410}, Room{768, 392}, Room{320, 200}, Room{100, 60}}) {
        const auto box = LayOutMessage(text, Measure, kLine, room.w, room.h);
        SCOPED_TRACE(std::to_string(room.w) + "x" + std::to_string(room.h));
        ASSERT_GE(box.lines.size(), 1u);
        EXPECT_EQ(box.lines.back().substr(box.lines.back().size() - 3), "...");
        // A box may be wider or taller than the room only as far as the minimum size requires.
        EXPECT_LE(box.width, std::max(room.w, kMessageMinWidth));
        EXPECT_LE(box.height, std::max(room.h, kMessageMinHeight));
        EXPECT_LE(box.text.y + box.text.h, box.button.y);
        EXPECT_LE(box.button.y + box.button.h, box.height);
        EXPECT_LE(box.button.x + box.button.w, box.width);
    }
    // Where the room is ample, the usual limits hold.
    EXPECT_EQ(LayOutMessage(text, Measure, kLine, 4000, 4000).lines.size(), static_cast<std::size_t>(kMessageMaxLines));
}

TEST(MessageLayout, LongLinesWrapAtSpacesOrInsideAWordTooLongForALine)
{
    std::string words;
    for (int i = 0; i < 40; ++i) words += "Truppen ";
    const auto wrapped = Lay(words);
    ASSERT_GT(wrapped.lines.size(), 1u);
    EXPECT_LE(Widest(wrapped), kMessageMaxTextWidth);
    for (const auto& line : wrapped.lines) {
        // Every line starting with T shows that breaks fall at spaces and that the space itself is
        // dropped.
        EXPECT_EQ(line.front(), 'T');
        EXPECT_EQ(line.find("  "), std::string::npos);
    }

    // A word wider than a line is cut between characters, never inside one.
    std::string umlauts;
    for (int i = 0; i < 200; ++i) umlauts += "\xC3\xBC";
    const auto cut = Lay(umlauts);
    ASSERT_EQ(cut.lines.size(), 3u);
    // 200 "ü" are 400 bytes; a full line holds kMessageMaxTextWidth / 7 characters of 2 bytes
    // each.
    EXPECT_EQ(cut.lines[0].size(), 2u * (kMessageMaxTextWidth / kCharWidth));
    // The byte counts add up, so no byte is lost or split off.
    EXPECT_EQ(cut.lines[0].size() + cut.lines[1].size() + cut.lines[2].size(), umlauts.size());
}

TEST(MessageLayout, EndlessTextIsCutToAWindowThatFitsAScreen)
{
    const auto layout = Lay(std::string(1 << 20, 'x') + std::string(5000, '\n'));
    EXPECT_EQ(layout.lines.size(), static_cast<std::size_t>(kMessageMaxLines));
    EXPECT_EQ(layout.lines.back().substr(layout.lines.back().size() - 3), "...");
    EXPECT_LE(layout.height, 600);
    EXPECT_LE(layout.width, 640);
    // Cut short also where a font would fit it all on few lines.
    const auto narrow = LayOutMessage(
        std::string(1 << 20, 'x'), [](std::string_view) { return 0; }, kLine);
    // With every width 0 the whole text fits one line by width, yet it must still be cut below
    // 65536 bytes and end in "...".
    ASSERT_EQ(narrow.lines.size(), 1u);
    EXPECT_LT(narrow.lines[0].size(), 1u << 16);
    EXPECT_EQ(narrow.lines[0].substr(narrow.lines[0].size() - 3), "...");
}
}
