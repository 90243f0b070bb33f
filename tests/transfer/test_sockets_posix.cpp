/*
 * The POSIX side of the test socket calls: each wraps one system call and passes its result
 * through unchanged, -1 on failure.
 */
#include "test_sockets.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

int TestTcpSocket()
{
    // SOCK_CLOEXEC sets close-on-exec as the socket is made, so a program started by another
    // thread in between cannot inherit it.
    return socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

void CloseTestSocket(int& fd)
{
    if (fd >= 0) close(fd);
    // The caller's variable is reset to -1, so closing it again does nothing.
    fd = -1;
}

bool WaitTestSocket(int fd, int milliseconds, bool forWriting)
{
    pollfd entry{fd, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    return poll(&entry, 1, milliseconds) > 0;
}

int WaitEitherTestSocket(int first, int second, int milliseconds)
{
    pollfd entries[2] = {{first, POLLIN, 0}, {second, POLLIN, 0}};
    if (poll(entries, 2, milliseconds) <= 0) return 0;
    // When both are readable, the first socket wins.
    return entries[0].revents != 0 ? 1 : 2;
}

int AcceptTestConnection(int listener)
{
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

long SendSome(int fd, const char* data, size_t size, bool* wouldBlock)
{
    // MSG_NOSIGNAL turns a send to a closed peer into -1 (EPIPE) instead of a SIGPIPE;
    // MSG_DONTWAIT applies only when the caller asks to hear about blocking.
    const ssize_t count = send(fd, data, size, MSG_NOSIGNAL | (wouldBlock ? MSG_DONTWAIT : 0));
    // EINTR also counts as would-block, so the caller simply tries again.
    if (wouldBlock) *wouldBlock = count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
    return count;
}

long ReceiveSome(int fd, char* buffer, size_t size)
{
    return recv(fd, buffer, size, 0);
}

void ResetOnClose(int fd)
{
    // Linger on with a zero time makes close drop unsent data and send RST.
    linger cut{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &cut, sizeof cut);
}

bool TestSocketPair(int ends[2])
{
    return socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
}

void SetReuseAddress(int fd)
{
    int reuse = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
}
