#pragma once
// Writes a whole buffer to a file descriptor, going on after short writes and interruptions.
#include <cstddef>

// true when every byte was written.
bool WriteAll(int fd, const char* data, size_t size);
