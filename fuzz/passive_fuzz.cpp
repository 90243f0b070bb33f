// The passive reply parse: it accepts a line exactly when the line holds six runs of decimal
// digits from its fourth character on, each at most 255, and a port other than 0, and then gives
// their address and port.
#include "fuzz/fuzz_target.h"
#include "transfer/passive.h"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(AsText(data, size));

    // The six runs, worked out here from the rule itself; values above 255 saturate at 256.
    std::array<int, 6> runs{};
    size_t found = 0;
    for (size_t i = 3; i < line.size() && found < runs.size();) {
        if (line[i] < '0' || line[i] > '9') {
            ++i;
            continue;
        }
        int value = 0;
        for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
            value = value > 255 ? 256 : value * 10 + (line[i] - '0');
        runs[found++] = value > 255 ? 256 : value;
    }
    bool expected = found == runs.size();
    for (const int run : runs) expected = expected && run <= 255;
    expected = expected && runs[4] * 256 + runs[5] != 0;

    PassiveAddress address;
    const bool parsed = ParsePassiveReply(line, address);
    FUZZ_CHECK(parsed == expected);
    if (parsed) {
        const std::string host = std::to_string(runs[0]) + "." + std::to_string(runs[1]) + "." +
                                 std::to_string(runs[2]) + "." + std::to_string(runs[3]);
        FUZZ_CHECK(address.host == host);
        FUZZ_CHECK(address.port == runs[4] * 256 + runs[5]);
    }
    return 0;
}
