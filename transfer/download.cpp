#include "transfer/download.h"

#include <fcntl.h>
#include <unistd.h>

#include <limits>
#include <string>

#include "common/cp1252.h"
#include "common/write_all.h"
#include "transfer/command.h"
#include "transfer/passive.h"
#include "transfer/socket_io.h"

namespace {

constexpr size_t kChunkSize = 4096;

// Moves the data into the file until the server closes the data connection. False on an
// error, a write that failed or data that stalls beyond the time limit.
bool ReceiveIntoFile(FtpConnection& connection, int data, int file)
{
    char chunk[kChunkSize];
    int64_t total = 0;
    connection.transferStatus.store(0);
    for (;;) {
        ssize_t count = ReceiveBefore(data, chunk, sizeof chunk, Clock::now() + connection.timeLimit);
        if (count == 0) return true;
        if (count < 0 || !WriteAll(file, chunk, static_cast<size_t>(count))) return false;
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
    int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool received = false;
    if (file >= 0) {
        received = ReceiveIntoFile(connection, data, file);
        if (close(file) != 0) received = false;
    }
    CloseSocket(data);

    // The data connection also ends when the server aborts, so only a positive completion
    // reply makes the file complete.
    std::string last;
    bool completed = DrainReply(connection, &last) && !last.empty() && last[0] == '2';
    if (!received || !completed) return Fail(connection);
    connection.transferStatus.store(-3);
    return 1;
}
