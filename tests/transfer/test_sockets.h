#pragma once
// The socket calls of the test servers, the same on POSIX sockets and on Winsock (the transfer
// tests also run on Windows, under wine). Sockets are ints, as in the client.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstddef>

// A TCP socket of this process only (not inherited by programs it starts); -1 on failure.
int TestTcpSocket();
void CloseTestSocket(int& fd);
// Waits up to `milliseconds` until the socket can be read (or written); true when it can.
bool WaitTestSocket(int fd, int milliseconds, bool forWriting = false);
// Which of two sockets can be read first within `milliseconds`: 1 or 2, or 0 for neither.
int WaitEitherTestSocket(int first, int second, int milliseconds);
int AcceptTestConnection(int listener);
// Sends what the socket takes; with wouldBlock given, returns at once when it takes nothing and
// sets *wouldBlock. The byte count, or -1 on an error (a closed peer included).
long SendSome(int fd, const char* data, size_t size, bool* wouldBlock = nullptr);
long ReceiveSome(int fd, char* buffer, size_t size);
// Makes the next close cut the connection (RST) instead of ending it.
void ResetOnClose(int fd);
// Two connected stream sockets.
bool TestSocketPair(int ends[2]);
void SetReuseAddress(int fd);
