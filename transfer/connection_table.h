#pragma once
// Open connections by number. The table starts with room for 16 and grows on demand; numbers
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
// Stores the connection under number and returns what was there before (null if nothing).
std::shared_ptr<FtpConnection> PutConnection(int32_t number,
                                             std::shared_ptr<FtpConnection> connection);
