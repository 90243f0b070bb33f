// The FTP reply reader fed in random receive pieces. The input's first byte chooses how the rest
// is cut into receives; the rest is what the server sends before it closes. Whatever the cut, the
// reader gives the same lines, none longer than its limit or holding a line end, and at most as
// many lines as the stream has line ends.
#include "fuzz/fuzz_target.h"
#include "transfer/reply_reader.h"

#include <algorithm>

namespace {
// Reads lines until the reader fails, receiving pieces of the stream whose sizes come from the
// seed (0: as much as the reader asks for).
std::vector<std::string> ReadAll(std::string_view stream, uint8_t seed)
{
    size_t at = 0;
    uint32_t state = seed;
    const ReplyReader::Receive receive = [&](char* buffer, size_t capacity, Clock::time_point) -> ssize_t {
        if (at == stream.size()) return 0;  // the server closed
        size_t piece = capacity;
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            piece = 1 + (state >> 16) % std::max<size_t>(1, seed);
        }
        piece = std::min({piece, capacity, stream.size() - at});
        std::copy_n(stream.data() + at, piece, buffer);
        at += piece;
        return static_cast<ssize_t>(piece);
    };
    ReplyReader reader;
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(receive, std::chrono::seconds(30), line)) {
        FUZZ_CHECK(lines.size() <= stream.size());
        lines.push_back(line);
    }
    return lines;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string_view stream = AsText(data + 1, size - 1);
    const std::vector<std::string> lines = ReadAll(stream, data[0]);
    const size_t lineEnds = static_cast<size_t>(std::count(stream.begin(), stream.end(), '\n') +
                                                std::count(stream.begin(), stream.end(), '\r'));
    FUZZ_CHECK(lines.size() <= lineEnds + 1);
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.size() <= ReplyReader::kMaxLineLength);
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(stream.find(line) != std::string_view::npos);
    }
    // One byte per receive and whole receives must give the same lines.
    FUZZ_CHECK(ReadAll(stream, 1) == lines);
    FUZZ_CHECK(ReadAll(stream, 0) == lines);
    return 0;
}
