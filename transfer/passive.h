#pragma once
// Passive-mode data connections: "PASV", then a connection to the port its reply names on
// the control connection's server.
#include <cstdint>
#include <string>

#include "transfer/connection.h"

struct PassiveAddress {
    std::string host;  // dotted decimal
    uint16_t port = 0;
};

// Takes the first six runs of decimal digits from the fourth character on as h1..h4, p1, p2:
// host h1.h2.h3.h4, port p1 * 256 + p2. False for fewer than six runs, a number above 255
// or port 0. Pure: looks at nothing but the line.
bool ParsePassiveReply(const std::string& line, PassiveAddress& address);
// Sends "PASV", expects 227 and connects to the reply's port at the control connection's peer
// address (the reply's own address is parsed but not used). The data socket, or -1.
int OpenPassiveData(FtpConnection& connection);
