#include "transfer/passive.h"

#include "transfer/command.h"
#include "transfer/socket_io.h"

namespace {
constexpr size_t kMaxReplyCopy = 1023;
}

bool ParsePassiveReply(const std::string& line, PassiveAddress& address)
{
    int numbers[6];
    int found = 0;
    for (size_t at = 3; at < line.size() && found < 6;) {
        if (line[at] < '0' || line[at] > '9') {
            ++at;
            continue;
        }
        int value = 0;
        for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
            if (value <= 255) value = value * 10 + (line[at] - '0');  // stops growing once too big
        if (value > 255) return false;
        numbers[found++] = value;
    }
    if (found < 6 || (numbers[4] == 0 && numbers[5] == 0)) return false;  // port 0 takes nobody
    address.host = std::to_string(numbers[0]) + '.' + std::to_string(numbers[1]) + '.' +
                   std::to_string(numbers[2]) + '.' + std::to_string(numbers[3]);
    address.port = static_cast<uint16_t>(numbers[4] * 256 + numbers[5]);
    return true;
}

int OpenPassiveData(FtpConnection& connection)
{
    std::string line;
    if (!SendCommand(connection, "PASV", "") || !ExpectReply(connection, "227", &line)) return -1;
    if (line.size() > kMaxReplyCopy) line.resize(kMaxReplyCopy);
    PassiveAddress address;
    if (!ParsePassiveReply(line, address)) return -1;
    // The host the reply names is not used: a server or anyone in the path could point the
    // download at another machine or a local service, and a server behind NAT names an
    // address nobody outside can reach. The control connection's server has the data port.
    std::string host = PeerAddress(connection.control);
    if (host.empty()) return -1;
    return ConnectTcp(host.c_str(), address.port, connection.timeLimit, &connection.stop);
}
