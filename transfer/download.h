#pragma once
// The transfer of one file: "TYPE I", "SIZE", passive data connection, "RETR ", then the data
// into the local file in chunks as large as the kernel delivers, counted in transferStatus.
#include <cstdint>
#include <optional>
#include <string>

#include "transfer/connection.h"
#include "transfer/ftp.h"

// Where a transfer writes: a file made by name once the server accepted RETR, or a descriptor
// the caller holds (target.file >= 0).
struct TransferTarget {
    std::string localName;
    DownloadTarget into;
};

// Runs the transfer in the calling thread; the caller holds connection.busy. Ends with
// transferStatus -3 and result 1, or -2 and result 0.
int32_t RunTransfer(FtpConnection& connection, const char* remoteName, const TransferTarget& target);

// The size a "213" reply to SIZE gives ("213 12345"); nothing for another reply or no number.
std::optional<int64_t> SizeReplyValue(const std::string& line);
// The size a "150" reply announces as "(12345 bytes)"; nothing when it names none.
std::optional<int64_t> AnnouncedSize(const std::string& line);
