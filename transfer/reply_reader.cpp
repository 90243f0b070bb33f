#include "transfer/reply_reader.h"

#include <cstring>


bool IsContinuation(const std::string& line)
{
    return line.size() >= 4 && line[3] == '-';
}

void ReplyReader::Clear()
{
    queuedLines_ = nextLine_ = 0;
    held_ = cutAt_ = openLineStart_ = 0;
    openLine_ = pendingCr_ = lastContinues_ = false;
    replyBuffer_[0] = '\0';
}

bool ReplyReader::ReadLine(int socket, std::chrono::milliseconds limit, std::string& line)
{
    return ReadLine(
        [socket](char* buffer, size_t capacity, Clock::time_point deadline) {
            return ReceiveBefore(socket, buffer, capacity, deadline);
        },
        limit, line);
}

bool ReplyReader::ReadLine(const Receive& receive, std::chrono::milliseconds limit, std::string& line)
{
    if (queuedLines_ == 0 && !ReceiveReply(receive, limit)) {
        Clear();
        return false;
    }
    // Lines are zero-terminated in place; a zero byte the server sent ends its line early.
    line.assign(replyBuffer_.data() + lineTable_[nextLine_]);
    --queuedLines_;
    ++nextLine_;
    return true;
}

// Receives a reply text: once afresh, then again while it ends behind a continuation line or
// inside a line. One time limit covers the whole text.
bool ReplyReader::ReceiveReply(const Receive& receive, std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    bool pendingCr = pendingCr_;  // a CR that ended the previous text still pairs with an LF
    Clear();
    pendingCr_ = pendingCr;
    for (;;) {
        size_t room = kBufferSize - 1 - held_;
        if (room == 0) return false;  // the reply does not fit the buffer
        ssize_t count = receive(replyBuffer_.data() + held_, room, deadline);
        if (count <= 0 || static_cast<size_t>(count) > room) return false;
        held_ += static_cast<size_t>(count);
        replyBuffer_[held_] = '\0';

        if (pendingCr_ && cutAt_ < held_ && replyBuffer_[cutAt_] == '\n') {
            replyBuffer_[cutAt_++] = '\0';
        }
        pendingCr_ = false;
        if (openLine_) {
            // The last line went on in this receive: cut it again as a whole.
            --queuedLines_;
            cutAt_ = openLineStart_;
            openLine_ = false;
        }
        switch (CutLines()) {
        case Cut::Failed: return false;
        case Cut::Done:
            if (queuedLines_ > 0) return true;
            // Nothing but an empty line: start over with the next receive.
            held_ = cutAt_ = 0;
            break;
        case Cut::More: break;
        }
    }
}

// Cuts the text from cutAt_ into lines. More when the text ran out behind a continuation line
// or inside an unterminated line, so another receive should follow.
ReplyReader::Cut ReplyReader::CutLines()
{
    char* text = replyBuffer_.data();
    while (cutAt_ < held_) {
        size_t start = cutAt_;
        size_t end = start;
        while (end < held_ && text[end] != '\r' && text[end] != '\n') ++end;
        if (end == start) {
            // An empty line ends the cutting; whatever follows is dropped.
            cutAt_ = held_;
            return Cut::Done;
        }
        if (end - start > kMaxLineLength) return Cut::Failed;
        if (static_cast<size_t>(queuedLines_) == kMaxLines) return Cut::Failed;
        lineTable_[queuedLines_++] = static_cast<uint16_t>(start);
        lastContinues_ = strnlen(text + start, 4) == 4 && text[start + 3] == '-';
        if (end == held_) {
            openLine_ = true;
            openLineStart_ = start;
            cutAt_ = held_;
            break;
        }
        bool crlf = text[end] == '\r' && end + 1 < held_ && text[end + 1] == '\n';
        pendingCr_ = text[end] == '\r' && end + 1 == held_;
        text[end] = '\0';
        if (crlf) text[++end] = '\0';
        cutAt_ = end + 1;
    }
    return lastContinues_ ? Cut::More : Cut::Done;
}
