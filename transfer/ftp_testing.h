#pragma once
// Seams for tests only: the product always uses port 21 and 30-second limits.
#include <chrono>
#include <cstdint>

// Port used by later ftpOpen calls; 0 restores 21.
void ftpUsePortForTesting(uint16_t port);
// Limit for sending a command, awaiting a whole reply and awaiting data, for connections opened
// afterwards; zero restores 30 seconds.
void ftpUseTimeLimitForTesting(std::chrono::milliseconds limit);
