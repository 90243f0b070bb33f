// The reply reader fed piece by piece, each piece one receive, so the cutting across receives
// is exact and needs no network.
#include "transfer/reply_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kFailed = "<no line>";

// Reads lines until the pieces are used up; a failed read shows as kFailed.
std::vector<std::string> ReadAll(std::vector<std::string> pieces)
{
    size_t next = 0;
    ReplyReader::Receive receive = [&](char* buffer, size_t capacity, Clock::time_point) -> ssize_t {
        if (next == pieces.size()) return 0;  // the server closed
        std::string& piece = pieces[next];
        size_t count = std::min(capacity, piece.size());
        std::memcpy(buffer, piece.data(), count);
        if (count == piece.size())
            ++next;
        else
            piece.erase(0, count);
        return static_cast<ssize_t>(count);
    };
    ReplyReader reader;
    std::vector<std::string> lines;
    for (;;) {
        std::string line;
        bool read = reader.ReadLine(receive, Clock::now() + std::chrono::seconds(1), line);
        if (!read && next == pieces.size()) return lines;
        lines.push_back(read ? line : kFailed);
    }
}

std::string Repeat(const std::string& text, size_t times)
{
    std::string all;
    for (size_t i = 0; i < times; ++i) all += text;
    return all;
}

struct ReaderCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
};
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class ReplyReaderCase : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReplyReaderCase, CutsLinesAcrossReceives)
{
    EXPECT_EQ(ReadAll(GetParam().pieces), GetParam().lines);
}

const std::string kLongest(ReplyReader::kMaxLineLength - 4, 'x');

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplyReaderCase,
    testing::Values(
        ReaderCase{"OneLine", {"220 Ready\r\n"}, {"220 Ready"}},
        ReaderCase{"CrLfAndCrLfEndLines", {"220-a\r220-b\n220-c\r\n220 d\r\n"},
                   {"220-a", "220-b", "220-c", "220 d"}},
        ReaderCase{"SeveralRepliesStayQueued", {"331 Password\r\n230 In\r\n"},
                   {"331 Password", "230 In"}},
        ReaderCase{"ContinuationReceivedAgain", {"220-first\r\n", "220-second\r\n", "220 last\r\n"},
                   {"220-first", "220-second", "220 last"}},
        ReaderCase{"ContinuationLineSplitBetweenReceives", {"220-Wel", "come\r\n220 Ready\r\n"},
                   {"220-Welcome", "220 Ready"}},
        ReaderCase{"LastLineSplitBetweenReceives", {"220 Rea", "dy\r\n"}, {"220 Ready"}},
        ReaderCase{"CodeSplitBetweenReceives", {"23", "0 Logged in\r\n"}, {"230 Logged in"}},
        ReaderCase{"LineInManyPieces", {"2", "2", "0", " Re", "ady\r", "\n331 x\r\n"}, {"220 Ready", "331 x"}},
        ReaderCase{"ReplyThenAnUnfinishedLine", {"220 a\r\n331 b", "\r\n"}, {"220 a", "331 b"}},
        ReaderCase{"CrLfSplitBetweenReceives", {"220-a\r", "\n220 b\r\n"}, {"220-a", "220 b"}},
        ReaderCase{"CrLfSplitBetweenReplies", {"331 a\r", "\n230 b\r\n"}, {"331 a", "230 b"}},
        // Only the server closing ends a line that has no line end.
        ReaderCase{"TextWithoutLineEndIsALine", {"220 Ready"}, {"220 Ready"}},
        ReaderCase{"EmptyLineDropsTheRest", {"220 a\r\n\r\n230 dropped\r\n"}, {"220 a"}},
        ReaderCase{"EmptyLineDropsALineItEndsInsideWhole", {"220 a\r\n\r\n23", "0 dropped\r", "\n331 b\r\n"},
                   {"220 a", "331 b"}},
        ReaderCase{"OnlyAnEmptyLineWaitsForTheNext", {"\r\n", "220 b\r\n"}, {"220 b"}},
        // The LF of an empty line's CR LF in the next receive is not a second empty line, which
        // would drop a piece of "221 b" and hand on the rest as a line.
        ReaderCase{"EmptyLineCrLfSplitBetweenReceives", {"220 a\r\n\r", "\n221 b\r\n"}, {"220 a", "221 b"}},
        ReaderCase{"PlainLineAfterContinuation", {"230-x\r\nplain\r\n230 y\r\n"},
                   {"230-x", "plain", "230 y"}},
        ReaderCase{"ZeroByteEndsItsLine", {std::string("220 a\0b\r\n331 c\r\n", 15)},
                   {"220 a", "331 c"}},
        ReaderCase{"ClosedConnectionGivesNoLine", {}, {}},
        ReaderCase{"LongestLine", {"257 " + kLongest + "\r\n"}, {"257 " + kLongest}},
        ReaderCase{"OverlongLineFailsTheReply", {"257 " + kLongest + "x\r\n", "250 next\r\n"},
                   {kFailed, "250 next"}},
        ReaderCase{"OverlongLineInPiecesFailsTheReply", {"257 " + kLongest, "x\r\n", "250 next\r\n"},
                   {kFailed, "250 next"}},
        ReaderCase{"OverlongLineAfterAWholeReply", {"220 ok\r\n257 " + kLongest + "x\r\n", "250 next\r\n"},
                   {"220 ok", kFailed, "250 next"}},
        ReaderCase{"MoreRepliesThanTheTableHolds", {Repeat("250 x\r\n", 200)},
                   std::vector<std::string>(200, "250 x")},
        ReaderCase{"MostLines", {Repeat("257-x\r\n", 127) + "257 end\r\n"},
                   [] {
                       std::vector<std::string> lines(127, "257-x");
                       lines.push_back("257 end");
                       return lines;
                   }()},
        ReaderCase{"TooManyLinesFailTheReply", {Repeat("257-x\r\n", 128) + "257 end\r\n", "250 next\r\n"},
                   {kFailed, "250 next"}},
        ReaderCase{"ReplyBeyondTheBufferFails",
                   {"257-" + std::string(1500, 'a') + "\r\n", "257-" + std::string(1500, 'b') + "\r\n",
                    "257-" + std::string(1500, 'c') + "\r\n", "257 end\r\n"},
                   // The buffer ends 421 bytes into the third line; its rest comes next.
                   {kFailed, std::string(421, 'c'), "257 end"}}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });
// clang-format on

// Whole replies: one limit and one line cap across every receive of the reply.
TEST(ReadReply, EndlessContinuationStopsAtTheLineCap)
{
    size_t receives = 0;
    ReplyReader::Receive endless = [&](char* buffer, size_t capacity, Clock::time_point) -> ssize_t {
        // Each receive is a continuation line; the empty line behind it ends the received text.
        static const std::string piece = "257-still going\r\n\r\n";
        ++receives;
        size_t count = std::min(capacity, piece.size());
        std::memcpy(buffer, piece.data(), count);
        return static_cast<ssize_t>(count);
    };
    ReplyReader reader;
    std::vector<std::string> lines;
    EXPECT_FALSE(reader.ReadReply(endless, std::chrono::seconds(30), lines));
    EXPECT_EQ(receives, ReplyReader::kMaxLines);
}

TEST(ReadReply, MostLinesAcrossReceives)
{
    std::vector<std::string> pieces(ReplyReader::kMaxLines - 1, "257-x\r\n\r\n");
    pieces.push_back("257 end\r\n");
    size_t next = 0;
    ReplyReader::Receive receive = [&](char* buffer, size_t, Clock::time_point) -> ssize_t {
        if (next == pieces.size()) return 0;
        const std::string& piece = pieces[next++];
        std::memcpy(buffer, piece.data(), piece.size());
        return static_cast<ssize_t>(piece.size());
    };
    ReplyReader reader;
    std::vector<std::string> lines;
    ASSERT_TRUE(reader.ReadReply(receive, std::chrono::seconds(30), lines));
    EXPECT_EQ(lines.size(), ReplyReader::kMaxLines);
    EXPECT_EQ(lines.back(), "257 end");
}

TEST(ReadReply, TimeLimitPassedFailsBeforeAnyLine)
{
    // A receive that honours the deadline as a socket does: nothing arrives in time.
    ReplyReader::Receive silent = [](char*, size_t, Clock::time_point deadline) -> ssize_t {
        std::this_thread::sleep_until(deadline);
        return -1;
    };
    ReplyReader reader;
    std::vector<std::string> lines;
    EXPECT_FALSE(reader.ReadReply(silent, std::chrono::milliseconds(10), lines));
    EXPECT_TRUE(lines.empty());
}

}  // namespace
