#pragma once
// Where a host name leads: every address of both families, in the order to try them.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <sys/socket.h>
#endif

struct Endpoint {
    sockaddr_storage address{};
    socklen_t size = 0;
    int family = 0;
};

// How long an attempt on one address has before the next address is tried beside it (the
// connection attempt delay of RFC 8305, "Happy Eyeballs").
inline constexpr std::chrono::milliseconds connectionAttemptDelay{250};

// The addresses of host (a numeric IPv6 or IPv4 address, or a name) at port, IPv6 and IPv4
// taking turns with IPv6 first, each family in the resolver's order; empty when none.
std::vector<Endpoint> ResolveEndpoints(const char* host, uint16_t port);

// Interleaves the addresses of the two families, IPv6 first, keeping each family's order.
std::vector<Endpoint> InterleaveFamilies(const std::vector<Endpoint>& found);
