#pragma once
// Downloads of one file over HTTPS, for updates from a web host: libcurl on Linux, WinHTTP on
// Windows, used strictly either way. The server's certificate is always verified against the
// system's store, TLS is 1.2 or newer, redirects are followed only to https:// and at most 5
// times, and proxies come from the system (https_proxy and no_proxy on Linux, the system's
// settings on Windows). Only a 200 reply is a file.
#include <atomic>
#include <cstdint>
#include <string>

#include "transfer/ftp.h"

enum class HttpsEnd {
    complete,
    failed,
    untrusted,  // the server's certificate did not verify: no byte of the reply was taken
    stopped,
};

// Fetches url into target.file (from its offset on) within target's limits, as an FTP download
// does: a file with more bytes than sizeLimit fails (one whose Content-Length says so fails
// before its body), or with keepHead ends complete with its first sizeLimit bytes. A body is
// whole only when its end is known: its Content-Length reached, its last chunk, or (for a body
// that ends with the connection) TLS's close_notify; one cut short, or ended by a bare TCP
// close, fails. WinHTTP tells neither close_notify from a bare close nor (under wine) a chunked
// body's last chunk from a bare close: on Windows only a body with its Content-Length is whole; a transfer that brings less than 1 KiB a second over 30
// seconds fails. `received` counts the bytes written so far. Raising `stop` from another thread
// ends the transfer within some 50 ms. Blocking: runs in the caller's thread.
HttpsEnd HttpsDownload(const std::string& url, const DownloadTarget& target, std::atomic<int64_t>& received,
                       const std::atomic<bool>& stop);
