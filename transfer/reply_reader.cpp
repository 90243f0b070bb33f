#include "transfer/reply_reader.h"

#include <cstring>

bool IsContinuation(const std::string& line)
{
    return line.size() >= 4 && line[3] == '-';
}

void ReplyReader::Clear()
{
    queuedLines_ = nextLine_ = 0;
    held_ = cutAt_ = 0;
    pendingCr_ = lastContinues_ = dropping_ = false;
    replyBuffer_[0] = '\0';
}

bool ReplyReader::ReadReply(int socket, std::chrono::milliseconds limit, std::vector<std::string>& lines,
                            const StopSignal* stop)
{
    return ReadReply(
        [socket, stop](char* buffer, size_t capacity, Clock::time_point deadline) {
            return ReceiveBefore(socket, buffer, capacity, deadline, stop);
        },
        limit, lines);
}

bool ReplyReader::ReadReply(const Receive& receive, std::chrono::milliseconds limit,
                            std::vector<std::string>& lines)
{
    // One deadline for every line, so a server that keeps a reply going (a continuation line
    // now and then) cannot hold the caller beyond the limit; the line cap ends it sooner.
    Clock::time_point deadline = Clock::now() + limit;
    lines.clear();
    std::string line;
    do {
        if (lines.size() == kMaxLines || !ReadLine(receive, deadline, line)) {
            Clear();
            return false;
        }
        lines.push_back(line);
    } while (IsContinuation(line));
    return true;
}

bool ReplyReader::ReadLine(const Receive& receive, Clock::time_point deadline, std::string& line)
{
    if (queuedLines_ == 0 && !ReceiveText(receive, deadline)) {
        Clear();
        return false;
    }
    // Lines are zero-terminated in place; a zero byte the server sent ends its line early.
    line.assign(replyBuffer_.data() + lineTable_[nextLine_]);
    --queuedLines_;
    ++nextLine_;
    return true;
}

// Starts a new text in the buffer. Whatever the last text left uncut (a line still without
// its end, or lines beyond a whole reply that did not fit the table) moves to the front, so
// nothing the server sent is lost between replies.
void ReplyReader::CarryRest()
{
    size_t rest = held_ - cutAt_;
    std::memmove(replyBuffer_.data(), replyBuffer_.data() + cutAt_, rest);
    held_ = rest;
    cutAt_ = 0;
    queuedLines_ = nextLine_ = 0;
    lastContinues_ = false;
    replyBuffer_[held_] = '\0';
}

// Cuts the carried text and receives into the rest of the buffer until at least one whole
// reply is queued. While the text ends in the middle of a line (no CR or LF yet) or behind a
// continuation line, it receives again and goes on cutting where it stopped, so a line split
// between receives comes out as one line. True once lines are queued.
bool ReplyReader::ReceiveText(const Receive& receive, Clock::time_point deadline)
{
    CarryRest();
    for (;;) {
        switch (CutLines()) {
        case Cut::Failed: return false;
        case Cut::More: break;
        case Cut::Done:
            if (queuedLines_ > 0) return true;
            // Nothing, or nothing but an empty line: start over with the next receive.
            held_ = cutAt_ = 0;
            break;
        }
        size_t room = kBufferSize - 1 - held_;
        if (room == 0) return false;  // the reply does not fit the buffer
        ssize_t count = receive(replyBuffer_.data() + held_, room, deadline);
        if (count < 0 || static_cast<size_t>(count) > room) return false;
        if (count == 0) {
            // The server closed: text it left without a line end is its last line.
            if (cutAt_ < held_ && static_cast<size_t>(queuedLines_) < kMaxLines)
                lineTable_[queuedLines_++] = static_cast<uint16_t>(cutAt_);
            cutAt_ = held_;
            return queuedLines_ > 0;
        }
        held_ += static_cast<size_t>(count);
        replyBuffer_[held_] = '\0';
    }
}

// Cuts the text from cutAt_ into lines; a line ends at CR, LF or CR LF. Done when the text
// ended behind a line that is not a continuation line; at an empty line (whatever follows
// one is dropped, up to the end of the line it ends in); or when a whole reply is queued and
// the next line cannot be cut now (it has no end yet, is too long or finds the table full):
// that line stays at cutAt_ for the next read. More when the text ran out inside a line or
// behind a continuation line with no whole reply queued. Failed beyond the line length or
// the line table.
ReplyReader::Cut ReplyReader::CutLines()
{
    char* text = replyBuffer_.data();
    if (pendingCr_ && cutAt_ < held_) {
        if (text[cutAt_] == '\n') text[cutAt_++] = '\0';
        pendingCr_ = false;
    }
    if (dropping_) {
        // The rest of a line that an empty line dropped: never a line of its own.
        while (cutAt_ < held_ && text[cutAt_] != '\r' && text[cutAt_] != '\n') ++cutAt_;
        if (cutAt_ == held_) return Cut::Done;
        dropping_ = false;
        if (text[cutAt_] == '\r' && cutAt_ + 1 == held_) pendingCr_ = true;
        if (text[cutAt_] == '\r' && cutAt_ + 1 < held_ && text[cutAt_ + 1] == '\n') ++cutAt_;
        ++cutAt_;
    }
    while (cutAt_ < held_) {
        size_t start = cutAt_;
        size_t end = start;
        while (end < held_ && text[end] != '\r' && text[end] != '\n') ++end;
        bool replyQueued = queuedLines_ > 0 && !lastContinues_;
        bool tableFull = static_cast<size_t>(queuedLines_) == kMaxLines;
        bool tooLong = end - start > kMaxLineLength;
        if (replyQueued && (end == held_ || tooLong || tableFull)) return Cut::Done;
        if (tooLong || tableFull) return Cut::Failed;
        if (end == held_) return Cut::More;  // the line goes on in the next receive
        if (end == start) {
            // An empty line ends the text; the rest is dropped, and a line the text ends
            // inside is dropped whole, its end included.
            dropping_ = text[held_ - 1] != '\r' && text[held_ - 1] != '\n';
            pendingCr_ = text[held_ - 1] == '\r';
            cutAt_ = held_;
            return Cut::Done;
        }
        lineTable_[queuedLines_++] = static_cast<uint16_t>(start);
        lastContinues_ = strnlen(text + start, 4) == 4 && text[start + 3] == '-';
        bool crlf = text[end] == '\r' && end + 1 < held_ && text[end + 1] == '\n';
        pendingCr_ = text[end] == '\r' && end + 1 == held_;
        text[end] = '\0';
        if (crlf) text[++end] = '\0';
        cutAt_ = end + 1;
    }
    return lastContinues_ ? Cut::More : Cut::Done;
}
