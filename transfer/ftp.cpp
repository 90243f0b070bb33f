// The public operations: look the number up, hold the connection for one command at a time.
#include "transfer/ftp.h"

#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "transfer/command.h"
#include "transfer/connection_table.h"
#include "transfer/download.h"
#include "transfer/settings.h"
#include "transfer/socket_io.h"

namespace {

// Runs one command on an open connection, after any running command or download on it.
template <typename Command>
int32_t WithConnection(int32_t number, Command command)
{
    std::shared_ptr<FtpConnection> connection = FindConnection(number);
    if (!connection) return 0;
    connection->busy.acquire();
    int32_t result = command(*connection) ? 1 : 0;
    connection->busy.release();
    return result;
}

bool LogIn(FtpConnection& connection, const char* user, const char* password)
{
    return DrainReply(connection) &&  // the greeting, whatever its code
           SendCommand(connection, "USER ", user) && ExpectReply(connection, "331") &&
           SendCommand(connection, "PASS ", password) && ExpectReply(connection, "230");
}

}  // namespace

int32_t networkStart()
{
    return StartSockets() ? 1 : 0;
}

void networkStop()
{
    // Stop them all first, so their downloads end side by side rather than one after another.
    StopAllOpening();
    std::vector<std::shared_ptr<FtpConnection>> open = TakeAllConnections();
    for (auto& connection : open) StopConnection(*connection);
    for (auto& connection : open) CloseConnection(*connection);
}

int32_t ftpOpen(int32_t number, const char* server, const char* user, const char* password)
{
    return ftpOpenAt(number, server, ServerPort(), user, password);
}

int32_t ftpOpenAt(int32_t number, const char* server, uint16_t port, const char* user, const char* password)
{
    if (!IsConnectionNumber(number) || !server || !user || !password) return 0;
    if (!IsSendableArgument(user) || !IsSendableArgument(password)) return 0;
    ftpClose(number);  // also stops an earlier ftpOpen of the number still logging in

    // Known as opening from the start, so a close of the number on another thread stops the
    // connect and the login through the connection's stop signal.
    auto connection = std::make_shared<FtpConnection>();
    connection->timeLimit = TimeLimit();
    AddOpening(number, connection);
    connection->control = ConnectTcp(server, port, connection->timeLimit, &connection->stop);
    std::shared_ptr<FtpConnection> displaced;
    if (connection->control < 0 || !LogIn(*connection, user, password) ||
        !FinishOpening(number, connection, displaced)) {
        DropOpening(connection);
        CloseConnection(*connection);
        return 0;
    }
    // Another thread may have opened the same number meanwhile; the later one wins.
    if (displaced) CloseConnection(*displaced);
    return 1;
}

int32_t ftpMakeDirectory(int32_t number, const char* name)
{
    if (!name) return 0;
    return WithConnection(number, [&](FtpConnection& connection) {
        return SendCommand(connection, "MKD ", name) && ExpectReply(connection, "257");
    });
}

int32_t ftpChangeDirectory(int32_t number, const char* name)
{
    if (!name) return 0;
    return WithConnection(number, [&](FtpConnection& connection) {
        bool sent = std::strcmp(name, "..") == 0 ? SendCommand(connection, "CDUP", "")
                                                 : SendCommand(connection, "CWD ", name);
        return sent && ExpectReply(connection, "250");
    });
}

namespace {

int32_t StartDownload(int32_t number, const char* remoteName, TransferTarget target, int32_t background)
{
    std::shared_ptr<FtpConnection> connection = FindConnection(number);
    if (!connection) return 0;

    connection->busy.acquire();
    connection->transferStatus.store(-1);
    if (connection->download.joinable()) connection->download.join();  // an earlier one, ended
    if (background == 0) {
        int32_t result = RunTransfer(*connection, remoteName, target);
        connection->busy.release();
        return result;
    }
    try {
        connection->download = std::thread(
            [connection, remote = std::string(remoteName), target = std::move(target)] {
                RunTransfer(*connection, remote.c_str(), target);
                connection->busy.release();
            });
    } catch (const std::system_error&) {
        // Report the end state too, so whoever watches the status does not wait forever.
        connection->transferStatus.store(-2);
        connection->busy.release();
        return 0;
    }
    return 1;
}

}  // namespace

int32_t ftpDownload(int32_t number, const char* remoteName, const char* localName,
                    int32_t background)
{
    if (!remoteName || !localName) return 0;
    return StartDownload(number, remoteName, TransferTarget{localName, {}}, background);
}

int32_t ftpDownloadInto(int32_t number, const char* remoteName, DownloadTarget target, int32_t background)
{
    if (!remoteName || target.file < 0) return 0;
    return StartDownload(number, remoteName, TransferTarget{"", target}, background);
}

int32_t ftpIsOpen(int32_t number)
{
    return FindConnection(number) ? 1 : 0;
}

void ftpClose(int32_t number)
{
    StopOpening(number);
    if (auto connection = TakeConnection(number)) CloseConnection(*connection);
}

int32_t transferStatus(int32_t number)
{
    std::shared_ptr<FtpConnection> connection = FindConnection(number);
    return connection ? connection->transferStatus.load() : 0;
}

int32_t ftpAwaitDownload(int32_t number)
{
    std::shared_ptr<FtpConnection> connection = FindConnection(number);
    if (!connection) return 0;
    connection->busy.acquire();
    int32_t status = connection->transferStatus.load();
    connection->busy.release();
    return status;
}
