#pragma once
// Blocking TCP stream sockets with a time limit on every wait, so a silent peer fails the
// operation instead of stopping its caller.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

using Clock = std::chrono::steady_clock;

// A socket connected to host (dotted address, else the first IPv4 address of a name lookup)
// and port; -1 on failure or when the limit passes.
int ConnectTcp(const char* host, uint16_t port, std::chrono::milliseconds limit);
// Sends every byte before the limit passes; a full send buffer is retried every 50 ms.
bool SendAll(int socket, const char* data, size_t length, std::chrono::milliseconds limit);
// One receive of at most capacity bytes, waiting until deadline at most. The byte count,
// 0 when the peer closed, -1 on an error or when the deadline passed.
ssize_t ReceiveBefore(int socket, char* buffer, size_t capacity, Clock::time_point deadline);
// Closes the socket if open and marks it closed.
void CloseSocket(int& socket);
