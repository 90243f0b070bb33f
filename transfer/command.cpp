#include "transfer/command.h"

#include <cstdio>
#include <cstring>

#include "transfer/socket_io.h"

namespace {
constexpr size_t kCommandBufferSize = 1024;
}

bool SendCommand(FtpConnection& connection, const char* word, const char* argument)
{
    char line[kCommandBufferSize];
    int length = std::snprintf(line, sizeof line, "%s%s\r\n", word, argument);
    // A cut line would lose its CR LF and run into the next command: refuse it instead.
    if (length < 0 || static_cast<size_t>(length) >= sizeof line) return false;
    return SendAll(connection.control, line, static_cast<size_t>(length), connection.timeLimit);
}

bool HasAcceptedCode(const std::string& line, const char* accepted)
{
    if (line.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    for (const char* code = accepted; *code != '\0';) {
        size_t length = std::strcspn(code, ";");
        if (length == 3 && std::strncmp(code, line.data(), 3) == 0) return true;
        code += length;
        if (*code == ';') ++code;
    }
    return false;
}

bool ExpectReply(FtpConnection& connection, const char* accepted, std::string* acceptedLine)
{
    bool isAccepted = false;
    std::string line;
    do {
        if (!connection.reply.ReadLine(connection.control, connection.timeLimit, line))
            return false;
        if (HasAcceptedCode(line, accepted)) {
            isAccepted = true;
            if (acceptedLine) *acceptedLine = line;
        }
    } while (IsContinuation(line));
    return isAccepted;
}

bool DrainReply(FtpConnection& connection, std::string* lastLine)
{
    std::string line;
    do {
        if (!connection.reply.ReadLine(connection.control, connection.timeLimit, line))
            return false;
    } while (IsContinuation(line));
    if (lastLine) *lastLine = line;
    return true;
}
