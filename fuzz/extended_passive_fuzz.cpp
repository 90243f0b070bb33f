// The extended passive reply parse: whatever the server sends, a port is taken only from a "229"
// line with "(", three equal delimiters, 1 to 5 decimal digits (leading zeros among them) and the
// delimiter again, and the digits' value is that port, from 1 to 65535.
#include "fuzz/fuzz_target.h"
#include "transfer/passive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(AsText(data, size));
    uint16_t port = 0;
    if (!ParseExtendedPassiveReply(line, port)) return 0;
    FUZZ_CHECK(line.compare(0, 3, "229") == 0);
    const size_t open = line.find('(', 3);
    FUZZ_CHECK(open != std::string::npos);
    const char delimiter = line[open + 1];
    FUZZ_CHECK(line[open + 2] == delimiter && line[open + 3] == delimiter);
    const size_t end = line.find(delimiter, open + 4);
    FUZZ_CHECK(end != std::string::npos && end > open + 4 && end - (open + 4) <= 5);
    for (size_t at = open + 4; at < end; ++at) FUZZ_CHECK(line[at] >= '0' && line[at] <= '9');
    FUZZ_CHECK(std::stoul(line.substr(open + 4, end - (open + 4))) == port && port != 0);
    return 0;
}
