// The FTP reply reader fed in random receive pieces. The input's first byte chooses how the rest
// is cut into receives; the rest is what the server sends before it closes. Whatever the cut,
// every reply read ends at its first line that is not a continuation line, every line read is a
// whole line of the stream (up to a zero byte in it), in the stream's order,
// within the length limit and without a line end; and a stream of plain one-line replies comes
// out whole, line by line.
#include "fuzz/fuzz_target.h"
#include "transfer/reply_reader.h"

#include <algorithm>

namespace {
// Reads replies until the first that fails (after which the connection's text is no longer
// trusted: the client's command fails), receiving pieces of the stream whose sizes come from the
// seed (0: as much as the reader asks for); their lines one after the other.
std::vector<std::string> ReadAll(std::string_view stream, uint8_t seed)
{
    size_t at = 0;
    uint32_t state = seed;
    const ReplyReader::Receive receive = [&](char* buffer, size_t capacity, Clock::time_point) -> ssize_t {
        if (at == stream.size()) return 0;  // the server closed
        size_t piece = capacity;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            piece = 1 + (state >> 16) % seed;
        }
        piece = std::min({piece, capacity, stream.size() - at});
        std::copy_n(stream.data() + at, piece, buffer);
        at += piece;
        return static_cast<ssize_t>(piece);
    };
    ReplyReader reader;
    std::vector<std::string> lines;
    std::vector<std::string> reply;
    while (reader.ReadReply(receive, std::chrono::seconds(30), reply)) {
        // A reply: continuation lines up to one that is not, within the line count.
        FUZZ_CHECK(!reply.empty() && reply.size() <= ReplyReader::kMaxLines);
        for (size_t i = 0; i < reply.size(); ++i) FUZZ_CHECK(IsContinuation(reply[i]) == (i + 1 < reply.size()));
        lines.insert(lines.end(), reply.begin(), reply.end());
        FUZZ_CHECK(lines.size() <= stream.size());
    }
    return lines;
}

// The stream's lines, ended by CR LF, CR or LF; a last line without an end counts too.
std::vector<std::string> StreamLines(std::string_view stream)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] != '\r' && stream[i] != '\n') continue;
        lines.emplace_back(stream.substr(start, i - start));
        if (stream[i] == '\r' && i + 1 < stream.size() && stream[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < stream.size()) lines.emplace_back(stream.substr(start));
    return lines;
}

// Each line read is a line of the stream, cut at its first zero byte, and they come in order.
void CheckWholeLinesInOrder(const std::vector<std::string>& read, const std::vector<std::string>& stream)
{
    size_t next = 0;
    for (const std::string& line : read) {
        FUZZ_CHECK(line.size() <= ReplyReader::kMaxLineLength);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        while (next < stream.size() && stream[next].substr(0, stream[next].find('\0')) != line) ++next;
        FUZZ_CHECK(next < stream.size());
        ++next;
    }
}

// Lines the reader must pass on as they are: not empty, no zero byte, within the limit, and no
// continuation line (those gather into one reply in the buffer, which has its own limits).
bool PlainReplies(const std::vector<std::string>& lines)
{
    return std::all_of(lines.begin(), lines.end(), [](const std::string& line) {
        return !line.empty() && line.find('\0') == std::string::npos && line.size() <= ReplyReader::kMaxLineLength &&
               !IsContinuation(line);
    });
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view stream = AsText(data + 1, size - 1);
    const std::vector<std::string> expected = StreamLines(stream);
    const bool plain = PlainReplies(expected);
    // Pieces as the input chooses and one byte at a time: a line split between receives is one line.
    for (const uint8_t seed : {data[0], uint8_t{1}}) {
        const std::vector<std::string> lines = ReadAll(stream, seed);
        CheckWholeLinesInOrder(lines, expected);
        if (plain && seed != 0) FUZZ_CHECK(lines == expected);
    }
    // Everything in one receive, as far as the buffer and the line table take it.
    const std::vector<std::string> whole = ReadAll(stream, 0);
    CheckWholeLinesInOrder(whole, expected);
    if (plain && stream.size() < ReplyReader::kBufferSize && expected.size() <= ReplyReader::kMaxLines)
        FUZZ_CHECK(whole == expected);
    return 0;
}
