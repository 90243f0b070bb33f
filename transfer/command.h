#pragma once
// Commands and replies on a connection's control socket.
#include <string>

#include "transfer/connection.h"

// Sends "word" + argument + CR LF; the word carries its own blank where an argument follows.
// Fails when the line exceeds 1023 bytes or cannot be sent within the time limit.
bool SendCommand(FtpConnection& connection, const char* word, const char* argument);
// Whether the three-digit code that starts the line is one of accepted ("125;150").
bool HasAcceptedCode(const std::string& line, const char* accepted);
// Reads one reply: accepted when one of its lines carries an accepted code; the reply ends
// with the first line that is not a continuation line. The accepted line goes to
// acceptedLine when given. False also when no line could be read.
bool ExpectReply(FtpConnection& connection, const char* accepted,
                 std::string* acceptedLine = nullptr);
// Reads one reply whatever its code; its last line goes to lastLine when given.
bool DrainReply(FtpConnection& connection, std::string* lastLine = nullptr);
