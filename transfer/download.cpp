#include "transfer/download.h"

#include <fcntl.h>
#include <unistd.h>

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

// Moves the data into the file until the server closes the data connection. False on an
// error, a write that failed, data that stalls beyond the time limit or a raised stop.
bool ReceiveIntoFile(FtpConnection& connection, int data, int file)
{
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kChunkSize]);
    if (!chunk) return false;
    int64_t total = 0;
    connection.transferStatus.store(0);
    for (;;) {
        ssize_t count = ReceiveBefore(data, chunk.get(), kChunkSize, Clock::now() + connection.timeLimit,
                                      &connection.stop);
        if (count == 0) return true;
        if (count < 0 || !WriteAll(file, chunk.get(), static_cast<size_t>(count))) return false;
        total += count;
        // Saturates rather than wrapping into the negative end states.
        constexpr int64_t kMaxStatus = std::numeric_limits<int32_t>::max();
        connection.transferStatus.store(static_cast<int32_t>(total < kMaxStatus ? total : kMaxStatus));
    }
}

int32_t Fail(FtpConnection& connection)
{
    connection.transferStatus.store(-2);
    return 0;
}

}  // namespace

int32_t RunTransfer(FtpConnection& connection, const char* remoteName, const char* localName)
{
    // Checked before anything goes out, so a refused name leaves no half-done exchange.
    if (!IsSendableArgument(remoteName)) return Fail(connection);
    if (!SendCommand(connection, "TYPE ", "I") || !ExpectReply(connection, "200"))
        return Fail(connection);
    int data = OpenPassiveData(connection);
    if (data < 0) return Fail(connection);
    if (!SendCommand(connection, "RETR ", remoteName) || !ExpectReply(connection, "125;150")) {
        CloseSocket(data);
        return Fail(connection);
    }

    // Only now that the server sends the file: made anew, other readers allowed.
    std::string path = MapPath(localName);
    int file = OpenPath(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
    bool received = false;
    if (file >= 0) {
        received = ReceiveIntoFile(connection, data, file);
        if (close(file) != 0) received = false;
    }
    CloseSocket(data);

    // The data connection also ends when the server aborts, so only a proper positive
    // completion reply ("226 ...") makes the file complete.
    std::string last;
    bool completed = DrainReply(connection, &last) && IsPositiveCompletion(last);
    if (!received || !completed) return Fail(connection);
    connection.transferStatus.store(-3);
    return 1;
}
