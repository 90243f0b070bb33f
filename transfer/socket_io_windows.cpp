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
#include <vector>

#include "transfer/addresses.h"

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
SOCKET NewSocket(int family, int type, int protocol)
{
    SOCKET s = ::socket(family, type, protocol);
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

enum class Wait {
    read,
    write
};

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
    const Clock::time_point deadline = Clock::now() + limit;
    const std::vector<Endpoint> endpoints = ResolveEndpoints(host, port);

    // The addresses in turn, a new attempt beside those running whenever the last one has had
    // its delay or has failed; the first to connect wins and the others are dropped. Each
    // attempt's connect event goes to an event object of its own.
    struct Attempt {
        SOCKET socket;
        WSAEVENT event;
    };
    std::vector<Attempt> running;
    auto drop = [](Attempt& attempt) {
        WSAEventSelect(attempt.socket, nullptr, 0);
        WSACloseEvent(attempt.event);
        closesocket(attempt.socket);
    };
    size_t next = 0;
    Clock::time_point nextStart = Clock::now();
    SOCKET winner = INVALID_SOCKET;
    const HANDLE stopEvent = StopEvent(stop);
    while (winner == INVALID_SOCKET && !(stop && stop->Raised()) && Clock::now() < deadline) {
        if (next < endpoints.size() && (running.empty() || Clock::now() >= nextStart)) {
            const Endpoint& endpoint = endpoints[next++];
            nextStart = Clock::now() + connectionAttemptDelay;
            SOCKET s = NewSocket(endpoint.family, SOCK_STREAM, IPPROTO_TCP);
            if (s == INVALID_SOCKET) continue;
            Attempt attempt{s, WSACreateEvent()};
            if (attempt.event == WSA_INVALID_EVENT) {
                closesocket(s);
                continue;
            }
            WSAEventSelect(s, attempt.event, FD_CONNECT);
            if (::connect(s, reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.size) == 0) {
                WSAEventSelect(s, nullptr, 0);
                WSACloseEvent(attempt.event);
                winner = s;
            } else if (WouldBlock()) {
                running.push_back(attempt);
            } else {
                drop(attempt);
            }
            continue;
        }
        if (running.empty()) break;  // every address failed
        std::vector<HANDLE> handles;
        for (const Attempt& attempt : running) handles.push_back(attempt.event);
        if (stopEvent) handles.push_back(stopEvent);
        const Clock::time_point wakeAt = next < endpoints.size() ? std::min(deadline, nextStart) : deadline;
        int left = MillisecondsLeft(wakeAt);
        if (stop && stopEvent == nullptr) left = std::min(left, 50);
        const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                                                    static_cast<DWORD>(left));
        if (result == WAIT_TIMEOUT) continue;
        if (result == WAIT_FAILED) break;
        const size_t index = result - WAIT_OBJECT_0;
        if (index >= running.size()) continue;  // the stop event, or a failed wait: the loop looks again
        WSANETWORKEVENTS events{};
        Attempt attempt = running[index];
        if (WSAEnumNetworkEvents(attempt.socket, attempt.event, &events) == 0 && (events.lNetworkEvents & FD_CONNECT) &&
            events.iErrorCode[FD_CONNECT_BIT] == 0) {
            WSAEventSelect(attempt.socket, nullptr, 0);
            WSACloseEvent(attempt.event);
            winner = attempt.socket;
        } else if (events.lNetworkEvents & FD_CONNECT) {
            drop(attempt);
            nextStart = Clock::now();  // a refused address need not hold up the next
        } else {
            continue;
        }
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
    }
    for (Attempt& attempt : running) drop(attempt);
    if (winner != INVALID_SOCKET && stop && stop->Raised()) {
        closesocket(winner);
        winner = INVALID_SOCKET;
    }
    return FromSocket(winner);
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
    sockaddr_storage peer{};
    int size = sizeof peer;
    char text[NI_MAXHOST] = "";
    if (getpeername(AsSocket(socket), reinterpret_cast<sockaddr*>(&peer), &size) != 0 ||
        getnameinfo(reinterpret_cast<sockaddr*>(&peer), size, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0)
        return {};
    return text;
}

void CloseSocket(int& socket)
{
    if (socket >= 0) closesocket(AsSocket(socket));
    socket = -1;
}
