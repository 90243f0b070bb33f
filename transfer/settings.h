#pragma once
// Port and time limit for new connections: 21 and 30 seconds, unless a test changed them.
#include <chrono>
#include <cstdint>

uint16_t ServerPort();
std::chrono::milliseconds TimeLimit();
