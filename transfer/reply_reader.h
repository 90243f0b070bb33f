#pragma once
// Reply lines of the control connection. One receive may carry several lines, even several
// replies; they are cut into a queue and consumed one by one, and the connection is read again
// only when the queue is empty. A line that a receive ends in the middle of, and a reply whose
// last received line is a continuation line ("123-..."), are received further into the same
// buffer until the line or reply ends. Text behind a whole reply that could not be cut yet
// waits in the buffer for the next read.
//
// Limits: 4095 bytes per received reply text, 128 lines per reply, 2047 characters per line,
// and one time limit for a whole reply however many lines and receives it takes. A reply
// beyond them fails, and so does a closed connection, a receive error or a raised stop.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "transfer/socket_io.h"

class ReplyReader {
public:
    static constexpr size_t kBufferSize = 4096;
    static constexpr size_t kMaxLines = 128;
    static constexpr size_t kMaxLineLength = 2047;

    // One receive into buffer, at most capacity bytes, before deadline: the byte count, 0 when
    // the peer closed, -1 on an error or time out.
    using Receive = std::function<ssize_t(char* buffer, size_t capacity, Clock::time_point deadline)>;

    // One whole reply into lines: every line up to and including the first one that is not a
    // continuation line, all received within limit, at most kMaxLines of them. False when the
    // reply broke off or went beyond a limit; its lines still queued are then forgotten.
    bool ReadReply(const Receive& receive, std::chrono::milliseconds limit,
                   std::vector<std::string>& lines);
    // The same, receiving from a socket; a raised stop ends the wait.
    bool ReadReply(int socket, std::chrono::milliseconds limit, std::vector<std::string>& lines,
                   const StopSignal* stop = nullptr);
    // The next line into line; false when none could be read before deadline.
    bool ReadLine(const Receive& receive, Clock::time_point deadline, std::string& line);
    // Forgets queued lines, so the next read receives afresh.
    void Clear();

private:
    void CarryRest();
    bool ReceiveText(const Receive& receive, Clock::time_point deadline);
    enum class Cut {
        Done,
        More,
        Failed
    };
    Cut CutLines();

    std::array<char, kBufferSize> replyBuffer_{};
    std::array<uint16_t, kMaxLines> lineTable_{};  // start of each line in replyBuffer_
    int32_t queuedLines_ = 0;
    int32_t nextLine_ = 0;
    size_t held_ = 0;         // bytes received into replyBuffer_
    size_t cutAt_ = 0;        // where cutting goes on: text from here on is not yet cut into lines
    bool pendingCr_ = false;  // text ended with CR: an LF that follows belongs to it
    bool lastContinues_ = false;
    bool dropping_ = false;  // an empty line dropped text that ended inside a line
};

// Whether the line is a continuation line: its fourth character is "-".
bool IsContinuation(const std::string& line);
