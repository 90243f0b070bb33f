#pragma once
// Passive-mode data connections: "EPSV" (RFC 2428), or "PASV" where the server refuses it, then
// a connection to the port the reply names on the control connection's server.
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
// The port of a "229" reply to EPSV: "(" then three equal delimiters, the port in one to five
// decimal digits and the delimiter again, as in "229 Entering Extended Passive Mode (|||6446|)".
// False for any other form or port 0. Pure.
bool ParseExtendedPassiveReply(const std::string& line, uint16_t& port);
// Sends "EPSV" and expects 229; when the server refuses the command (500 or 502) it sends
// "PASV" instead, expecting 227, and goes on with "PASV" on this connection. Connects to the
// reply's port at the control connection's peer address (IPv6 or IPv4; an address in a 227
// reply is parsed but not used). The data socket, or -1.
int OpenPassiveData(FtpConnection& connection);
