#pragma once
// Commands and replies on a connection's control socket.
#include <string>

#include "transfer/connection.h"

// Whether argument can go into a command line: a CR or LF in it would end the line early and
// start a second command. (A NUL cannot be inside: it ends the text.)
bool IsSendableArgument(const char* argument);
// Sends "word" + argument + CR LF; the word carries its own blank where an argument follows.
// Fails, sending nothing, when the argument is not sendable or the line exceeds 1023 bytes;
// fails also when it cannot be sent within the time limit.
bool SendCommand(FtpConnection& connection, const char* word, const char* argument);
// Whether the line starts with three decimal digits.
bool HasThreeDigitCode(const std::string& line);
// Whether the three-digit code that starts the line is one of accepted ("125;150").
bool HasAcceptedCode(const std::string& line, const char* accepted);
// Whether the line is a proper positive completion: a 2xx code followed by a blank or nothing.
bool IsPositiveCompletion(const std::string& line);
// Reads one reply: accepted when one of its lines carries an accepted code; the reply ends
// with the first line that is not a continuation line. The accepted line goes to
// acceptedLine when given. False also when the reply could not be read.
bool ExpectReply(FtpConnection& connection, const char* accepted,
                 std::string* acceptedLine = nullptr);
// Reads one reply whatever its code; its last line goes to lastLine when given.
bool DrainReply(FtpConnection& connection, std::string* lastLine = nullptr);
