#pragma once
// One open connection: its control socket, reply queue and the state of its last download.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <semaphore>
#include <thread>

#include "transfer/reply_reader.h"

struct FtpConnection {
    FtpConnection() = default;
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;
    ~FtpConnection();

    int control = -1;
    ReplyReader reply;
    int32_t passive = 1;                  // data connections are always passive
    bool extendedPassiveRefused = false;  // the server answered EPSV with 500 or 502: PASV from then on
    std::chrono::milliseconds timeLimit{30000};
    // Raised when the connection closes: ends a running download or command at once.
    StopSignal stop;
    // Written by the download, read by anyone: -1 started, bytes so far, -3 done, -2 failed.
    std::atomic<int32_t> transferStatus{0};
    // Held by one command or download at a time; a background download holds it from its
    // start in the caller's thread to its end in its own thread, hence a semaphore.
    std::binary_semaphore busy{1};
    std::thread download;
};

// Stops a running command or download on the connection: it fails at its next wait,
// receive or send, a download with transferStatus -2 and its partial file kept.
void StopConnection(FtpConnection& connection);
// Stops the connection, waits for a running command or download to end, then closes the
// control socket.
void CloseConnection(FtpConnection& connection);
