#include "transfer/socket_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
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

// Waits for events on the socket; true when one arrived before the deadline.
bool WaitFor(int socket, short events, Clock::time_point deadline)
{
    for (;;) {
        int left = MillisecondsLeft(deadline);
        if (left == 0) return false;
        pollfd entry{socket, events, 0};
        int ready = poll(&entry, 1, left);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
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

int ConnectTcp(const char* host, uint16_t port, std::chrono::milliseconds limit)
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
    if (result != 0 && errno == EINPROGRESS && WaitFor(fd, POLLOUT, deadline)) {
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

bool SendAll(int socket, const char* data, size_t length, std::chrono::milliseconds limit)
{
    Clock::time_point deadline = Clock::now() + limit;
    size_t sent = 0;
    while (sent < length) {
        if (Clock::now() >= deadline) return false;
        ssize_t count = send(socket, data + sent, length - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            sent += static_cast<size_t>(count);
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitFor(socket, POLLOUT, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)));
        } else if (count < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

ssize_t ReceiveBefore(int socket, char* buffer, size_t capacity, Clock::time_point deadline)
{
    // Try first and wait only when nothing is there: during a download data is mostly
    // waiting already, and the wait would double the calls per chunk.
    for (;;) {
        ssize_t count = recv(socket, buffer, capacity, MSG_DONTWAIT);
        if (count >= 0) return count;
        if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) return -1;
        if (errno != EINTR && !WaitFor(socket, POLLIN, deadline)) return -1;
    }
}

void CloseSocket(int& socket)
{
    if (socket >= 0) close(socket);
    socket = -1;
}
