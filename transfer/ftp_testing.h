#pragma once
// Seams for tests only: the product always uses port 21, 30-second limits and the system's
// resolver.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Port used by later ftpOpen calls; 0 restores 21.
void ftpUsePortForTesting(uint16_t port);
// Limit for sending a command, awaiting a whole reply and awaiting data, for connections opened
// afterwards; zero restores 30 seconds.
void ftpUseTimeLimitForTesting(std::chrono::milliseconds limit);
// Makes `name` resolve to these numeric addresses (as a hosts file would), for a host that has
// both an IPv6 and an IPv4 address on a machine whose hosts file has none; an empty list forgets
// the name.
void ftpResolveNameForTesting(const std::string& name, std::vector<std::string> numericAddresses);
