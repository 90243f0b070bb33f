#include "transfer/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include "common/cp1252.h"
#include "common/open_path.h"
#include "common/write_all.h"
#include "transfer/command.h"
#include "transfer/passive.h"
#include "transfer/socket_io.h"

namespace {

// At least what the kernel holds ready on a fast link (on loopback often several hundred
// KiB), so one receive takes all of it: few calls per megabyte, and the status still moves
// after every receive. On the heap, not on the thread's stack.
constexpr size_t kChunkSize = 1024 * 1024;
// A transfer slower than this over a whole time limit (30 s) fails, like curl's speed limit: a
// server that drips a byte now and then would otherwise hold the download for ever.
constexpr int64_t kLowestBytesPerSecond = 1024;
constexpr int64_t kNoLimit = std::numeric_limits<int64_t>::max();

enum class Received {
    all,     // the server closed the data connection
    head,    // the first sizeLimit bytes are in and the rest is not wanted
    failed,  // an error, a failed write, a stall, too many bytes or a raised stop
};

// Decimal digits from `at` on into a size, saturating; nothing when there are none.
std::optional<int64_t> DigitsAt(const std::string& line, size_t at, size_t& end)
{
    int64_t value = 0;
    for (end = at; end < line.size() && line[end] >= '0' && line[end] <= '9'; ++end)
        value = value > (kNoLimit - 9) / 10 ? kNoLimit : value * 10 + (line[end] - '0');
    if (end == at) return std::nullopt;
    return value;
}

// How many bytes the file may bring before it stops: one more than the most a whole file
// may have shows that it had more.
struct Limits {
    int64_t whole = kNoLimit;  // more than this fails: the announced size, or a hard cap
    int64_t head = kNoLimit;   // at this many bytes the rest is not wanted (DownloadTarget::keepHead)
};

// Moves the data into the file until the server closes the data connection, the head is in,
// or the transfer fails.
Received ReceiveIntoFile(FtpConnection& connection, int data, int file, const Limits& limits, int64_t& total)
{
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunkSize]);
    if (!chunk) return Received::failed;
    const auto window = connection.timeLimit;
    const int64_t windowBytes = std::max<int64_t>(1, kLowestBytesPerSecond * window.count() / 1000);
    auto windowStart = Clock::now();
    int64_t inWindow = 0;
    total = 0;
    connection.transferStatus.store(0);
    for (;;) {
        if (total >= limits.head) return Received::head;
        const int64_t room = std::min(limits.whole, limits.head - 1) - total;
        const size_t capacity = room >= static_cast<int64_t>(kChunkSize) ? kChunkSize : static_cast<size_t>(room + 1);
        // The deadline is the window's end: silence and a trickle both end there.
        const ssize_t count = ReceiveBefore(data, chunk.get(), capacity, windowStart + window, &connection.stop);
        if (count == 0) return Received::all;
        if (count < 0) return Received::failed;
        const int64_t kept = std::min<int64_t>(count, limits.head - total);
        if (total + kept > limits.whole) return Received::failed;  // more than the file may have
        if (!WriteAll(file, chunk.get(), static_cast<size_t>(kept))) return Received::failed;
        total += kept;
        constexpr int64_t kMaxStatus = std::numeric_limits<int32_t>::max();
        // Saturates rather than wrapping into the negative end states.
        connection.transferStatus.store(static_cast<int32_t>(std::min(total, kMaxStatus)));
        if ((inWindow += count) >= windowBytes) {
            windowStart = Clock::now();
            inWindow = 0;
        }
    }
}

int32_t Fail(FtpConnection& connection)
{
    connection.transferStatus.store(-2);
    return 0;
}

// Ends a transfer whose final reply is not awaited: the server may still send it, or nothing,
// so the control connection can't be trusted to line up replies with commands any more and
// is closed; later commands on the number fail at once.
void DropControl(FtpConnection& connection)
{
    CloseSocket(connection.control);
    connection.reply.Clear();
}

// Asks for the file's size; nothing when the server doesn't tell it (many don't). False when
// the reply could not be read at all.
bool AskSize(FtpConnection& connection, const char* remoteName, std::optional<int64_t>& size)
{
    std::string last;
    if (!SendCommand(connection, "SIZE ", remoteName) || !DrainReply(connection, &last)) return false;
    size = SizeReplyValue(last);
    return true;
}

}  // namespace

std::optional<int64_t> SizeReplyValue(const std::string& line)
{
    if (line.size() < 5 || line.compare(0, 4, "213 ") != 0) return std::nullopt;
    size_t end = 0;
    const auto value = DigitsAt(line, 4, end);
    if (line.find_first_not_of(' ', end) != std::string::npos) return std::nullopt;
    return value;
}

std::optional<int64_t> AnnouncedSize(const std::string& line)
{
    constexpr const char* unit = " bytes)";
    for (size_t open = line.find('('); open != std::string::npos; open = line.find('(', open + 1)) {
        size_t end = 0;
        const auto value = DigitsAt(line, open + 1, end);
        if (value && line.compare(end, std::char_traits<char>::length(unit), unit) == 0) return value;
    }
    return std::nullopt;
}

int32_t RunTransfer(FtpConnection& connection, const char* remoteName, const TransferTarget& target)
{
    // Checked before anything goes out, so a refused name leaves no half-done exchange.
    if (!IsSendableArgument(remoteName)) return Fail(connection);
    if (!SendCommand(connection, "TYPE ", "I") || !ExpectReply(connection, "200")) return Fail(connection);
    std::optional<int64_t> announced;
    if (!AskSize(connection, remoteName, announced)) return Fail(connection);
    const DownloadTarget& into = target.into;
    Limits limits;
    if (into.sizeLimit >= 0) (into.keepHead ? limits.head : limits.whole) = into.sizeLimit;
    // A file known to be too large is not fetched at all.
    if (announced && *announced > limits.whole) return Fail(connection);

    int data = OpenPassiveData(connection);
    if (data < 0) return Fail(connection);
    std::string opening;
    if (!SendCommand(connection, "RETR ", remoteName) || !ExpectReply(connection, "125;150", &opening)) {
        CloseSocket(data);
        return Fail(connection);
    }
    // The opening reply may announce the size too; where both do, they must agree.
    const auto inReply = AnnouncedSize(opening);
    if (announced && inReply && *announced != *inReply) {  // the file changed: no count can match
        CloseSocket(data);
        DropControl(connection);
        return Fail(connection);
    }
    if (inReply) announced = inReply;
    if (announced) limits.whole = std::min(limits.whole, *announced);

    // Only now that the server sends the file: made anew, other readers allowed.
    int file = into.file;
    if (file < 0) file = OpenPath(MapPath(target.localName), O_RDWR | O_CREAT | O_TRUNC, 0666);
    Received received = Received::failed;
    int64_t total = 0;
    if (file >= 0) {
        received = ReceiveIntoFile(connection, data, file, limits, total);
        if (into.file < 0 && close(file) != 0) received = Received::failed;
    }
    CloseSocket(data);
    if (received != Received::all) {
        DropControl(connection);
        if (received == Received::failed) return Fail(connection);
        connection.transferStatus.store(-3);  // the head is whole
        return 1;
    }

    // The data connection also ends when the server aborts, so only a proper positive
    // completion reply ("226 ...") makes the file complete, and then only when it holds every
    // byte the server announced.
    std::string last;
    const bool completed = DrainReply(connection, &last) && IsPositiveCompletion(last);
    if (!completed || (announced && total != *announced)) return Fail(connection);
    connection.transferStatus.store(-3);
    return 1;
}
