#pragma once
// Waiting for the background download on an FTP connection to end, with the progress window
// shown only when the wait lasts, and a way for the player to stop it.
#include "launcher/update_progress.h"

#include <chrono>
#include <cstdint>
#include <string>

enum class DownloadEnd {
    finished,
    failed,
    cancelled,
    untrusted,  // an HTTPS server whose certificate did not verify
};

struct AwaitOptions {
    std::string fileName;                         // shown in the window
    std::chrono::milliseconds showAfter{400};     // a quick download shows no window
    std::chrono::milliseconds refreshEvery{200};  // how often the byte count is refreshed
    std::chrono::milliseconds lookEvery{25};      // how often the status is looked at
};

// Waits until transferStatus of `number` reads -3 (finished) or -2 (failed). The window shows
// the bytes so far once the wait has lasted showAfter, or at once when it is already up; it is
// left up for the check's next step (the check takes it away at its end). "Abbrechen" closes
// the connection, which stops the download; the result is
// then cancelled and the connection is no longer open. In every case the download's thread
// has ended when this returns, so its file may be moved or removed.
DownloadEnd AwaitDownload(int32_t number, UpdateProgress& progress, const AwaitOptions& options);
