/*
 * Raising the stop signal ends blocked waits; taking busy then makes the close wait until no
 * command or download holds the connection.
 */
#include "transfer/connection.h"

#include "transfer/socket_io.h"

void StopConnection(FtpConnection& connection)
{
    connection.stop.Raise();
}

void CloseConnection(FtpConnection& connection)
{
    StopConnection(connection);
    connection.busy.acquire();
    if (connection.download.joinable()) connection.download.join();
    CloseSocket(connection.control);
    connection.reply.Clear();
    connection.busy.release();
}

FtpConnection::~FtpConnection()
{
    // Normally closed before; this only keeps a forgotten thread from ending the process.
    if (download.joinable()) {
        // A thread cannot join itself, so the download is detached when the last reference dies on
        // its own thread.
        if (download.get_id() == std::this_thread::get_id())
            download.detach();
        else
            download.join();
    }
    CloseSocket(control);
}
