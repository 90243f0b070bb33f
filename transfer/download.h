#pragma once
// The transfer of one file: "TYPE I", passive data connection, "RETR ", then the data into
// the local file in chunks as large as the kernel delivers, counted in transferStatus.
#include <cstdint>

#include "transfer/connection.h"

// Runs the transfer in the calling thread; the caller holds connection.busy. Ends with
// transferStatus -3 and result 1, or -2 and result 0.
int32_t RunTransfer(FtpConnection& connection, const char* remoteName, const char* localName);
