/*
 * Builds command lines for the control socket and reads and judges the server's replies.
 * SendCommand refuses arguments holding CR or LF and lines that do not fit, then sends through
 * SendAll under the connection's time limit and stop signal. ExpectReply and DrainReply read a
 * whole reply through the connection's ReplyReader, then test its lines or keep the last one.
 */
#include "transfer/command.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "transfer/socket_io.h"

namespace {
// Room for a line of up to 1023 bytes plus the NUL that snprintf adds.
constexpr size_t kCommandBufferSize = 1024;
}

bool IsSendableArgument(const char* argument)
{
    return std::strpbrk(argument, "\r\n") == nullptr;
}

bool SendCommand(FtpConnection& connection, const char* word, const char* argument)
{
    if (!IsSendableArgument(argument)) return false;
    char line[kCommandBufferSize];
    int length = std::snprintf(line, sizeof line, "%s%s\r\n", word, argument);
    // A cut line would lose its CR LF and run into the next command: refuse it instead.
    if (length < 0 || static_cast<size_t>(length) >= sizeof line) return false;
    return SendAll(connection.control, line, static_cast<size_t>(length), connection.timeLimit,
                   &connection.stop);
}

bool HasThreeDigitCode(const std::string& line)
{
    if (line.size() < 3) return false;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return false;
    return true;
}

bool HasAcceptedCode(const std::string& line, const char* accepted)
{
    if (!HasThreeDigitCode(line)) return false;
    for (const char* code = accepted; *code != '\0';) {
        size_t length = std::strcspn(code, ";");
        // Each entry must be exactly three characters. For "125;150" and the line "150 Opening",
        // the first entry fails the compare, code moves past the ';', and the second entry
        // matches.
        if (length == 3 && std::strncmp(code, line.data(), 3) == 0) return true;
        code += length;
        if (*code == ';') ++code;
    }
    return false;
}

bool IsPositiveCompletion(const std::string& line)
{
    // "226 Done" and a bare "226" pass; "226-more", a continuation line, does not.
    return HasThreeDigitCode(line) && line[0] == '2' && (line.size() == 3 || line[3] == ' ');
}

bool ExpectReply(FtpConnection& connection, const char* accepted, std::string* acceptedLine)
{
    std::vector<std::string> lines;
    if (!connection.reply.ReadReply(connection.control, connection.timeLimit, lines, &connection.stop))
        return false;
    bool isAccepted = false;
    // Every line is checked, not only the first; when several match, acceptedLine ends up holding
    // the last of them.
    for (const std::string& line : lines) {
        if (!HasAcceptedCode(line, accepted)) continue;
        isAccepted = true;
        if (acceptedLine) *acceptedLine = line;
    }
    return isAccepted;
}

bool DrainReply(FtpConnection& connection, std::string* lastLine)
{
    std::vector<std::string> lines;
    if (!connection.reply.ReadReply(connection.control, connection.timeLimit, lines, &connection.stop))
        return false;
    // Earlier lines of the reply are discarded; only the final one reaches lastLine.
    if (lastLine) *lastLine = lines.back();
    return true;
}
