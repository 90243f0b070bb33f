#include "transfer/socket_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Milliseconds left until deadline, rounded up so a wait never spins; 0 once it passed.
int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return 0;
    return left.count() > 1000000 ? 1000000 : static_cast<int>(left.count());
}

// Waits for events on the socket; true when one arrived before the deadline and before stop
// was raised.
bool WaitFor(int socket, short events, Clock::time_point deadline, const StopSignal* stop)
{
    for (;;) {
        if (stop && stop->Raised()) return false;
        int left = MillisecondsLeft(deadline);
        if (left == 0) return false;
        int stopFd = stop ? stop->fd() : -1;
        if (stop && stopFd < 0) left = std::min(left, 50);  // no descriptor: look at the flag
        pollfd entries[2] = {{socket, events, 0}, {stopFd, POLLIN, 0}};  // poll skips fd -1
        int ready = poll(entries, 2, left);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0 && entries[0].revents != 0 && entries[1].revents == 0) return true;
    }
}

bool Resolve(const char* host, in_addr& address)
{
    if (inet_aton(host, &address) != 0) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return false;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

}  // namespace

bool StartSockets()
{
    return true;
}

StopSignal::StopSignal() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal()
{
    if (fd_ >= 0) close(fd_);
}

void StopSignal::Raise()
{
    raised_.store(true);
    // Nobody reads the count back, so the descriptor stays readable from now on.
    uint64_t one = 1;
    if (fd_ >= 0) (void)!write(fd_, &one, sizeof one);
}

int ConnectTcp(const char* host, uint16_t port, std::chrono::milliseconds limit,
               const StopSignal* stop)
{
    Clock::time_point deadline = Clock::now() + limit;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (!Resolve(host, peer.sin_addr)) return -1;

    // Connect without blocking so the limit holds, then hand out a blocking socket.
    // Close-on-exec keeps the socket out of the game program the launcher starts.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    int result = connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (result != 0 && errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline, stop)) {
        int error = 0;
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) result = 0;
    }
    if (result != 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int socket, const char* data, size_t length, std::chrono::milliseconds limit,
             const StopSignal* stop)
{
    Clock::time_point deadline = Clock::now() + limit;
    size_t sent = 0;
    while (sent < length) {
        if (Clock::now() >= deadline || (stop && stop->Raised())) return false;
        ssize_t count = send(socket, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            sent += static_cast<size_t>(count);
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitFor(socket, POLLOUT, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)), stop);
        } else if (count < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

ssize_t ReceiveBefore(int socket, char* buffer, size_t capacity, Clock::time_point deadline,
                      const StopSignal* stop)
{
    // Try first and wait only when nothing is there: during a download data is mostly
    // waiting already, and the wait would double the calls per chunk.
    for (;;) {
        if (stop && stop->Raised()) return -1;  // also ends a stream that never waits
        ssize_t count = recv(socket, buffer, capacity, MSG_DONTWAIT);
        if (count >= 0) return count;
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (errno != EINTR && !WaitFor(socket, POLLIN, deadline, stop)) return -1;
    }
}

std::string PeerAddress(int socket)
{
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    char text[INET_ADDRSTRLEN] = "";
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET ||
        !inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text))
        return {};
    return text;
}

void CloseSocket(int& socket)
{
    if (socket >= 0) close(socket);
    socket = -1;
}
