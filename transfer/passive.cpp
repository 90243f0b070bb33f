#include "transfer/passive.h"

#include <optional>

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

bool ParseExtendedPassiveReply(const std::string& line, uint16_t& port)
{
    if (line.compare(0, 3, "229") != 0) return false;
    const size_t open = line.find('(', 3);
    if (open == std::string::npos || open + 4 >= line.size()) return false;
    const char delimiter = line[open + 1];
    if (delimiter < 33 || delimiter > 126 || (delimiter >= '0' && delimiter <= '9') ||
        line[open + 2] != delimiter || line[open + 3] != delimiter)
        return false;
    size_t at = open + 4;
    uint32_t value = 0;
    const size_t digitsStart = at;
    // The port is one to five decimal digits (65535 needs five; a sixth, even after a leading
    // zero, makes the field no port).
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9' && at - digitsStart < 5; ++at)
        value = value * 10 + static_cast<uint32_t>(line[at] - '0');
    if (at == digitsStart || at >= line.size() || line[at] != delimiter || value == 0 || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

namespace {

// The data port by "EPSV"; 0 when the server refused the command as unknown (500 or 502),
// nothing when the reply was another or could not be read.
std::optional<uint16_t> ExtendedPassivePort(FtpConnection& connection)
{
    std::string last;
    if (!SendCommand(connection, "EPSV", "") || !DrainReply(connection, &last)) return std::nullopt;
    if (last.compare(0, 4, "500 ") == 0 || last.compare(0, 4, "502 ") == 0 || last == "500" || last == "502")
        return uint16_t{0};
    uint16_t port = 0;
    if (!ParseExtendedPassiveReply(last, port)) return std::nullopt;
    return port;
}

// The data port by "PASV"; 0 when the reply did not name one.
uint16_t PassivePort(FtpConnection& connection)
{
    std::string line;
    if (!SendCommand(connection, "PASV", "") || !ExpectReply(connection, "227", &line)) return 0;
    if (line.size() > kMaxReplyCopy) line.resize(kMaxReplyCopy);
    PassiveAddress address;
    if (!ParsePassiveReply(line, address)) return 0;
    return address.port;
}

}  // namespace

int OpenPassiveData(FtpConnection& connection)
{
    uint16_t port = 0;
    if (!connection.extendedPassiveRefused) {
        const auto extended = ExtendedPassivePort(connection);
        if (!extended) return -1;
        port = *extended;
        if (port == 0) connection.extendedPassiveRefused = true;
    }
    if (port == 0) port = PassivePort(connection);
    if (port == 0) return -1;
    // The host a PASV reply names is not used: a server or anyone in the path could point the
    // download at another machine or a local service, and a server behind NAT names an
    // address nobody outside can reach. The control connection's server has the data port.
    std::string host = PeerAddress(connection.control);
    if (host.empty()) return -1;
    return ConnectTcp(host.c_str(), port, connection.timeLimit, &connection.stop);
}
