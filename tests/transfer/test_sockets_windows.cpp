/*
 * The Winsock side of the same calls. Winsock starts once, with the first socket made. Every
 * socket is non-inheritable and non-blocking, so each call that must wait loops on WSAEWOULDBLOCK,
 * waiting through WaitAny up to five seconds each time and returning -1 when that runs out.
 */
#include "test_sockets.h"

#include <windows.h>

#include <mutex>

namespace {
SOCKET S(int fd)
{
    // Going through unsigned zero-extends the int into the wider SOCKET rather than sign-extending
    // it.
    return static_cast<SOCKET>(static_cast<unsigned>(fd));
}

void Start()
{
    static std::once_flag once;
    // call_once makes a single WSAStartup even when several threads make their first socket at
    // once.
    std::call_once(once, [] {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    });
}
}

int TestTcpSocket()
{
    Start();
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return -1;
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    // Because of this, the connect in TestSocketPair reports WSAEWOULDBLOCK and then waits to
    // become writable.
    ioctlsocket(s, FIONBIO, &nonBlocking);
    return static_cast<int>(s);
}

void CloseTestSocket(int& fd)
{
    if (fd >= 0) closesocket(S(fd));
    fd = -1;
}

namespace {
// Waits through event objects, not select() or WSAPoll: wine's can miss their time limits
// when other threads work on sockets. Registering events makes a socket non-blocking for good,
// so every socket here is non-blocking from the start and the calls below wait themselves.
int WaitAny(const int* fds, int count, int milliseconds, bool forWriting)
{
    // FD_CONNECT wakes a writer waiting on a pending connect; FD_CLOSE is in both sets, so a
    // closed peer ends the wait and the next call sees it.
    const long events = forWriting ? FD_WRITE | FD_CONNECT | FD_CLOSE : FD_READ | FD_ACCEPT | FD_CLOSE;
    WSAEVENT ready[2] = {WSACreateEvent(), WSACreateEvent()};
    for (int i = 0; i < count; ++i) WSAEventSelect(S(fds[i]), ready[i], events);
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(count), ready, FALSE, static_cast<DWORD>(milliseconds));
    // The event selection is cleared before the events are closed; the socket stays non-blocking.
    for (int i = 0; i < count; ++i) WSAEventSelect(S(fds[i]), nullptr, 0);
    WSACloseEvent(ready[0]);
    WSACloseEvent(ready[1]);
    // WaitForMultipleObjects returns WAIT_OBJECT_0 plus the index of the signalled event. For
    // example, the second socket gives WAIT_OBJECT_0+1 and so 2; a timeout or failure falls
    // outside that range and gives 0.
    return result < WAIT_OBJECT_0 + static_cast<DWORD>(count) ? static_cast<int>(result - WAIT_OBJECT_0) + 1 : 0;
}
}

bool WaitTestSocket(int fd, int milliseconds, bool forWriting)
{
    return WaitAny(&fd, 1, milliseconds, forWriting) == 1;
}

int WaitEitherTestSocket(int first, int second, int milliseconds)
{
    const int fds[2] = {first, second};
    return WaitAny(fds, 2, milliseconds, false);
}

int AcceptTestConnection(int listener)
{
    SOCKET s;
    // Only "no connection yet" is retried; any other accept error returns -1.
    while ((s = accept(S(listener), nullptr, nullptr)) == INVALID_SOCKET && WSAGetLastError() == WSAEWOULDBLOCK)
        if (!WaitTestSocket(listener, 5000)) return -1;
    if (s == INVALID_SOCKET) return -1;
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    return static_cast<int>(s);
}

long SendSome(int fd, const char* data, size_t size, bool* wouldBlock)
{
    // send takes an int length, so at most 1 MiB (1<<20 bytes) is offered per call; the caller
    // sends the rest after the partial count.
    const int part = static_cast<int>(size > (1u << 20) ? (1u << 20) : size);
    for (;;) {
        const int count = send(S(fd), data, part, 0);
        const bool full = count == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK;
        if (wouldBlock) *wouldBlock = full;
        // With wouldBlock, a full buffer returns SOCKET_ERROR (-1) at once; otherwise it waits up
        // to five seconds for room and tries again.
        if (!full || wouldBlock) return count;
        if (!WaitTestSocket(fd, 5000, true)) return -1;
    }
}

long ReceiveSome(int fd, char* buffer, size_t size)
{
    for (;;) {
        const int count = recv(S(fd), buffer, static_cast<int>(size), 0);
        // A count of 0 (the peer ended) or any other error returns at once.
        if (count != SOCKET_ERROR || WSAGetLastError() != WSAEWOULDBLOCK) return count;
        if (!WaitTestSocket(fd, 5000)) return -1;
    }
}

void ResetOnClose(int fd)
{
    linger cut{1, 0};
    setsockopt(S(fd), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&cut), sizeof cut);
}

bool TestSocketPair(int ends[2])
{
    // Winsock has no socketpair, so the pair is a loopback listener on a port the system picks
    // (the zeroed sin_port), connected to and accepted.
    int listener = TestTcpSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    ends[0] = TestTcpSocket();
    bool ok = listener >= 0 && ends[0] >= 0 &&
              bind(S(listener), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              listen(S(listener), 1) == 0 &&
              getsockname(S(listener), reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
              (connect(S(ends[0]), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
               (WSAGetLastError() == WSAEWOULDBLOCK && WaitTestSocket(ends[0], 5000, true)));
    // When accept fails, ends[0] is closed and both ends hold -1.
    ends[1] = ok ? AcceptTestConnection(listener) : -1;
    CloseTestSocket(listener);
    if (ends[1] < 0) CloseTestSocket(ends[0]);
    return ends[1] >= 0;
}

void SetReuseAddress(int fd)
{
    // Windows lets SO_REUSEADDR take a port another socket is listening on; a port lingering
    // from the last run is free there anyway.
    (void)fd;
}
