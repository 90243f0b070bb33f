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
#include <vector>

#include "transfer/addresses.h"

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
        if (stop && stopFd < 0) left = std::min(left, 50);               // no descriptor: look at the flag
        pollfd entries[2] = {{socket, events, 0}, {stopFd, POLLIN, 0}};  // poll skips fd -1
        int ready = poll(entries, 2, left);
        if (ready < 0 && errno != EINTR) return false;
        if (ready > 0 && entries[0].revents != 0 && entries[1].revents == 0) return true;
    }
}

// Starts a non-blocking connect to one address: the socket, connected or still connecting, or
// -1 when the attempt failed at once. Close-on-exec keeps it out of the game program the
// launcher starts.
int StartAttempt(const Endpoint& endpoint, bool& connected)
{
    int fd = socket(endpoint.family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.size);
    connected = result == 0;
    if (result != 0 && errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    return fd;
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
    const Clock::time_point deadline = Clock::now() + limit;
    const std::vector<Endpoint> endpoints = ResolveEndpoints(host, port);

    // The addresses in turn, a new attempt beside those running whenever the last one has had
    // its delay or has failed; the first to connect wins and the others are dropped.
    std::vector<int> running;
    size_t next = 0;
    Clock::time_point nextStart = Clock::now();
    int winner = -1;
    while (winner < 0 && !(stop && stop->Raised()) && Clock::now() < deadline) {
        if (next < endpoints.size() && (running.empty() || Clock::now() >= nextStart)) {
            bool connected = false;
            const int fd = StartAttempt(endpoints[next++], connected);
            nextStart = Clock::now() + connectionAttemptDelay;
            if (connected) winner = fd;
            else if (fd >= 0) running.push_back(fd);
            continue;
        }
        if (running.empty()) break;  // every address failed
        std::vector<pollfd> entries;
        for (int fd : running) entries.push_back({fd, POLLOUT, 0});
        const int stopFd = stop ? stop->fd() : -1;
        entries.push_back({stopFd, POLLIN, 0});  // poll skips fd -1
        Clock::time_point wakeAt = next < endpoints.size() ? std::min(deadline, nextStart) : deadline;
        int left = MillisecondsLeft(wakeAt);
        if (stop && stopFd < 0) left = std::min(left, 50);
        if (poll(entries.data(), entries.size(), left) < 0 && errno != EINTR) break;
        for (size_t i = 0; i + 1 < entries.size() && winner < 0; ++i) {
            if (entries[i].revents == 0) continue;
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(entries[i].fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
                winner = entries[i].fd;
            } else {
                close(entries[i].fd);
                running.erase(std::find(running.begin(), running.end(), entries[i].fd));
                nextStart = Clock::now();  // a refused address need not hold up the next
            }
        }
    }
    for (int fd : running)
        if (fd != winner) close(fd);
    if (winner >= 0 && ((stop && stop->Raised()) || fcntl(winner, F_SETFL, fcntl(winner, F_GETFL) & ~O_NONBLOCK) != 0)) {
        close(winner);
        winner = -1;
    }
    return winner;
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
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    char text[NI_MAXHOST] = "";
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        getnameinfo(reinterpret_cast<sockaddr*>(&peer), size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return text;
}

void CloseSocket(int& socket)
{
    if (socket >= 0) close(socket);
    socket = -1;
}
