/*
 * Answers the port and time limit from atomics that test hooks may set from any thread, falling
 * back to the defaults while they hold zero.
 */
#include "transfer/settings.h"

#include <atomic>

#include "transfer/ftp_testing.h"

namespace {
constexpr uint16_t kFtpPort = 21;
constexpr std::chrono::milliseconds kTimeLimit = std::chrono::seconds(30);

// Zero means no override, so port 0 cannot be chosen.
std::atomic<uint16_t> portOverride{0};
std::atomic<int64_t> limitOverrideMs{0};
}  // namespace

uint16_t ServerPort()
{
    uint16_t port = portOverride.load();
    return port != 0 ? port : kFtpPort;
}

std::chrono::milliseconds TimeLimit()
{
    int64_t ms = limitOverrideMs.load();
    return ms > 0 ? std::chrono::milliseconds(ms) : kTimeLimit;
}

void ftpUsePortForTesting(uint16_t port)
{
    portOverride.store(port);
}

void ftpUseTimeLimitForTesting(std::chrono::milliseconds limit)
{
    // A zero or negative limit stores 0, which TimeLimit reads as unset: it brings back the
    // 30-second default.
    limitOverrideMs.store(limit.count() > 0 ? limit.count() : 0);
}
