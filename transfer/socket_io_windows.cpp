// Winsock form of the socket operations. Sockets stay non-blocking from the connect on, so
// every send and receive returns at once and the waits between them hold the time limits.
// A wait ties the socket's network events to an event object (WSAEventSelect) and waits for it
// or the stop signal, a manual-reset event, with the time left: the system's own wait keeps the
// limit (wine's select can miss its time limit when another thread works on sockets).
#include "transfer/socket_io.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <algorithm>
#include <mutex>

namespace {

SOCKET AsSocket(int socket)
{
    return static_cast<SOCKET>(static_cast<unsigned>(socket));
}

// Winsock hands out handles that fit an int; the interface keeps the descriptors' type.
int FromSocket(SOCKET socket)
{
    return socket == INVALID_SOCKET ? -1 : static_cast<int>(socket);
}

// A socket of this process only: programs started later do not inherit it.
SOCKET NewSocket(int type, int protocol)
{
    SOCKET s = ::socket(AF_INET, type, protocol);
    if (s == INVALID_SOCKET) return s;
    SetHandleInformation(reinterpret_cast<HANDLE>(s), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return 0;
    return left.count() > 1000000 ? 1000000 : static_cast<int>(left.count());
}

enum class Wait { read, write };

HANDLE StopEvent(const StopSignal* stop)
{
    return stop && stop->fd() >= 0 ? reinterpret_cast<HANDLE>(static_cast<intptr_t>(stop->fd())) : nullptr;
}

// Waits until the socket can be read or written (or has failed, which the next call reports);
// true when that came before the deadline and before stop was raised. Registering the events
// records those already there, so nothing that happened before the wait is missed.
bool WaitFor(int socket, Wait what, Clock::time_point deadline, const StopSignal* stop)
{
    WSAEVENT ready = WSACreateEvent();
    if (ready == WSA_INVALID_EVENT) return false;
    const long events = what == Wait::read ? FD_READ | FD_ACCEPT | FD_CLOSE : FD_WRITE | FD_CONNECT | FD_CLOSE;
    bool happened = false;
    if (WSAEventSelect(AsSocket(socket), ready, events) == 0) {
        const HANDLE stopEvent = StopEvent(stop);
        for (;;) {
            if (stop && stop->Raised()) break;
            int left = MillisecondsLeft(deadline);
            if (left == 0) break;
            if (stop && stopEvent == nullptr) left = std::min(left, 50);  // no event: look at the flag
            const HANDLE handles[2] = {ready, stopEvent};
            const DWORD result = WaitForMultipleObjects(stopEvent ? 2 : 1, handles, FALSE, static_cast<DWORD>(left));
            if (result == WAIT_OBJECT_0) {
                happened = true;
                break;
            }
            if (result != WAIT_TIMEOUT) break;
        }
        WSAEventSelect(AsSocket(socket), nullptr, 0);
    }
    WSACloseEvent(ready);
    return happened && !(stop && stop->Raised());
}

bool Resolve(const char* host, in_addr& address)
{
    if (inet_pton(AF_INET, host, &address) == 1) return true;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr) return false;
    address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

bool WouldBlock()
{
    const int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINPROGRESS || error == WSAEINTR;
}

}  // namespace

bool StartSockets()
{
    // Winsock stays started for the rest of the process, so a later start needs nothing more.
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA data;
        started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    });
    return started;
}

StopSignal::StopSignal()
{
    // The interface keeps a descriptor's type; event handles are small numbers that fit it.
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (event != nullptr) fd_ = static_cast<int>(reinterpret_cast<intptr_t>(event));
}

StopSignal::~StopSignal()
{
    if (fd_ >= 0) CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd_)));
}

void StopSignal::Raise()
{
    raised_.store(true);
    if (fd_ >= 0) SetEvent(reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd_)));
}

int ConnectTcp(const char* host, uint16_t port, std::chrono::milliseconds limit, const StopSignal* stop)
{
    if (!StartSockets()) return -1;
    Clock::time_point deadline = Clock::now() + limit;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (!Resolve(host, peer.sin_addr)) return -1;

    SOCKET s = NewSocket(SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return -1;
    int result = ::connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (result != 0 && WouldBlock() && WaitFor(FromSocket(s), Wait::write, deadline, stop)) {
        int error = 0;
        int size = sizeof error;
        if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) == 0 && error == 0)
            result = 0;
    }
    if (result != 0) {
        closesocket(s);
        return -1;
    }
    return FromSocket(s);
}

bool SendAll(int socket, const char* data, size_t length, std::chrono::milliseconds limit, const StopSignal* stop)
{
    Clock::time_point deadline = Clock::now() + limit;
    size_t sent = 0;
    while (sent < length) {
        if (Clock::now() >= deadline || (stop && stop->Raised())) return false;
        const int part = static_cast<int>(std::min<size_t>(length - sent, 1 << 20));
        const int count = ::send(AsSocket(socket), data + sent, part, 0);
        if (count > 0) {
            sent += static_cast<size_t>(count);
        } else if (count == SOCKET_ERROR && WouldBlock()) {
            WaitFor(socket, Wait::write, std::min(deadline, Clock::now() + std::chrono::milliseconds(50)), stop);
        } else {
            return false;
        }
    }
    return true;
}

ssize_t ReceiveBefore(int socket, char* buffer, size_t capacity, Clock::time_point deadline, const StopSignal* stop)
{
    const int size = static_cast<int>(std::min<size_t>(capacity, 1 << 30));
    for (;;) {
        if (stop && stop->Raised()) return -1;
        const int count = ::recv(AsSocket(socket), buffer, size, 0);
        if (count >= 0) return count;
        if (!WouldBlock()) return -1;
        if (!WaitFor(socket, Wait::read, deadline, stop)) return -1;
    }
}

std::string PeerAddress(int socket)
{
    sockaddr_in peer{};
    int size = sizeof peer;
    char text[INET_ADDRSTRLEN] = "";
    if (getpeername(AsSocket(socket), reinterpret_cast<sockaddr*>(&peer), &size) != 0 || peer.sin_family != AF_INET ||
        !inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text))
        return {};
    return text;
}

void CloseSocket(int& socket)
{
    if (socket >= 0) closesocket(AsSocket(socket));
    socket = -1;
}
