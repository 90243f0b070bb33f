#pragma once
// The launcher's file-transfer client: a control connection with login, two directory
// commands and the download of one file over a passive data connection, in the caller's
// thread or in a background thread.
//
// Connections are addressed by a small non-negative number that the caller chooses. Opening
// a number that is in use closes the old connection first. Every operation on a number that
// is not open does nothing and returns 0; so does an operation given an absent (null) name.
// Names are byte strings sent unchanged; one holding CR or LF is refused (the operation
// fails and nothing is sent), so no name can smuggle in a second command. Local file names
// are the system's own (Windows-1252, backslashes) and go through MapPath. Results are
// nonzero on success.
//
// Replies and data are awaited at most 30 seconds, so a silent server fails the command; one
// limit covers a whole reply, however many lines it has (at most 128). Commands on one
// connection run one at a time: a command issued while a background download runs on that
// connection waits for the download to end. ftpClose, networkStop and opening the number
// again stop a running download at once instead (it ends with transferStatus -2 and keeps
// its partial file), and so they do a directory command waiting for its reply, and an ftpOpen
// of the number still connecting or logging in on another thread (it returns 0 at once and the
// number stays closed). Only a host name lookup in progress cannot be stopped: that ftpOpen
// ends when the lookup does.
#include <cstdint>

// Nothing to start on POSIX systems; kept so the caller's start-up and end path stay as they are.
int32_t networkStart();
// Closes every open connection (as ftpClose does), stopping their downloads together, and
// stops every ftpOpen still logging in.
void networkStop();

// Connects to port 21 of server (a numeric IPv6 or IPv4 address, or a host name whose IPv6 and
// IPv4 addresses are tried, IPv6 first), drains the greeting and logs in
// ("USER " expecting 331, "PASS " expecting 230). Nonzero when logged in; else 0 and the
// number is not open.
int32_t ftpOpen(int32_t number, const char* server, const char* user, const char* password);
// The same at another port than 21 (an ftp:// address that names one).
int32_t ftpOpenAt(int32_t number, const char* server, uint16_t port, const char* user, const char* password);
// "MKD " name, expecting 257.
int32_t ftpMakeDirectory(int32_t number, const char* name);
// "CWD " name, or "CDUP" when name is exactly "..", expecting 250.
int32_t ftpChangeDirectory(int32_t number, const char* name);
// Fetches remoteName into the local file localName ("TYPE I", "SIZE", "EPSV" or "PASV", "RETR "). The local
// file is created only after the server accepted RETR; a broken transfer leaves what arrived.
// The data connection is asked for with "EPSV", or with "PASV" once the server refused "EPSV"
// (500 or 502), and goes to the port the reply names on the control connection's server (not
// to an address a "PASV" reply names). Complete only when the server's final reply is a 2xx one and,
// where the server announced the size (a "213" reply to SIZE, or "(N bytes)" in the reply to
// RETR), the file holds exactly that many bytes. A transfer that brings less than 1 KiB a second
// over a whole time limit fails; after a failed transfer the final reply is not awaited and the
// control connection is closed (the number stays open, but its commands fail). A remote name
// holding CR or LF fails the transfer before anything is sent.
// background 0: runs here and returns 1 on success, else 0. Otherwise starts a thread and
// returns 1 at once (0 if the thread could not start); watch transferStatus for the end.
int32_t ftpDownload(int32_t number, const char* remoteName, const char* localName,
                    int32_t background);

// The file a download writes into when the caller holds it open, and how much it may bring.
struct DownloadTarget {
    int file = -1;           // written from its offset on; the caller keeps and closes it
    int64_t sizeLimit = -1;  // the most bytes it may bring; -1 for no limit
    // At the limit: false fails the transfer at once (and a larger announced size fails it before
    // RETR); true ends it as finished with the first sizeLimit bytes, the rest not fetched.
    bool keepHead = false;
};
// The same as ftpDownload, into the caller's open file; fails when target.file is not open.
int32_t ftpDownloadInto(int32_t number, const char* remoteName, DownloadTarget target, int32_t background);

// Nonzero while the number holds an open connection (even one the server has dropped).
int32_t ftpIsOpen(int32_t number);
// Closes the control connection without sending anything. A running background download on
// it is stopped and waited for, so it ends promptly with transferStatus -2; a command running
// on another thread fails promptly. An ftpOpen of the number still connecting or logging in on
// another thread is stopped (not waited for): it returns 0 promptly and the number is not open.
void ftpClose(int32_t number);

// State of the connection's last download: -1 started, 0 or more bytes written so far
// (saturating at the largest 32-bit value), -3 finished, -2 failed. 0 for a number that is
// not open. Safe to read from any thread while a download runs.
int32_t transferStatus(int32_t number);
// Waits until no download runs on the connection and returns its transferStatus (-3 or -2
// after a download; 0 for a number that is not open).
int32_t ftpAwaitDownload(int32_t number);
