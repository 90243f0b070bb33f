#pragma once
// Open connections by number, and the connections still logging in under a number. The table starts with room for 16 and grows on demand; numbers
// from 0 to kMaxConnectionNumber are accepted. Safe to use from several threads: entries are
// shared, so a download keeps its connection alive while the table lets go of it.
#include <cstdint>
#include <memory>
#include <vector>

#include "transfer/connection.h"

constexpr int32_t kMaxConnectionNumber = 65535;

bool IsConnectionNumber(int32_t number);
// The connection open under number, or null.
std::shared_ptr<FtpConnection> FindConnection(int32_t number);
// Removes and returns the connection under number (null if none); it is no longer open.
std::shared_ptr<FtpConnection> TakeConnection(int32_t number);
// Every open connection, removed from the table.
std::vector<std::shared_ptr<FtpConnection>> TakeAllConnections();

// Connections still connecting or logging in: not open yet, but a close of their number
// stops them. Several threads may be opening the same number at once.
void AddOpening(int32_t number, std::shared_ptr<FtpConnection> connection);
// Raises the stop signal of every connection opening under number (of all of them for
// StopAllOpening) and forgets them; their ftpOpen then fails at its next wait.
void StopOpening(int32_t number);
void StopAllOpening();
// Moves a connection that has logged in from the opening ones into the table, as one step, so
// no close can fall between the two: true, with what was stored under number before in
// displaced. False when a close stopped it meanwhile; the table is then unchanged.
bool FinishOpening(int32_t number, const std::shared_ptr<FtpConnection>& connection,
                   std::shared_ptr<FtpConnection>& displaced);
// Forgets a connection that failed to open (nothing happens when it was stopped already).
void DropOpening(const std::shared_ptr<FtpConnection>& connection);
