#pragma once
// Blocking TCP stream sockets with a time limit on every wait, so a silent peer fails the
// operation instead of stopping its caller, and a stop signal that another thread raises to
// end those waits at once.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

using Clock = std::chrono::steady_clock;

// Makes the system's sockets usable (Winsock's start on Windows); true when they are.
bool StartSockets();

// Raised by one thread to stop the socket operations of another: once raised, every
// operation given the signal fails, and one waiting at that moment wakes up and fails.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void Raise();
    bool Raised() const { return raised_.load(); }
    // Becomes readable when raised; -1 if none could be made (waits then look every 50 ms).
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    std::atomic<bool> raised_{false};
};

// A socket connected to host (a numeric IPv6 or IPv4 address, or a name whose addresses of
// both families are tried, IPv6 first, a new attempt started beside the running ones every
// 250 ms or as soon as one fails) and port; -1 when every address failed, when the limit
// passes or when stop is raised.
int ConnectTcp(const char* host, uint16_t port, std::chrono::milliseconds limit,
               const StopSignal* stop = nullptr);
// Sends every byte before the limit passes; a full send buffer is retried every 50 ms.
bool SendAll(int socket, const char* data, size_t length, std::chrono::milliseconds limit,
             const StopSignal* stop = nullptr);
// One receive of at most capacity bytes, waiting until deadline at most. The byte count,
// 0 when the peer closed, -1 on an error, when the deadline passed or when stop is raised.
ssize_t ReceiveBefore(int socket, char* buffer, size_t capacity, Clock::time_point deadline,
                      const StopSignal* stop = nullptr);
// The numeric address (IPv6 or IPv4) of the socket's peer, or "" when it has none.
std::string PeerAddress(int socket);
// Closes the socket if open and marks it closed.
void CloseSocket(int& socket);
