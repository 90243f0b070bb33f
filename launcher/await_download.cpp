#include "launcher/await_download.h"

#include "transfer/ftp.h"

DownloadEnd AwaitDownload(int32_t number, UpdateProgress& progress, const AwaitOptions& options)
{
    const auto start = std::chrono::steady_clock::now();
    auto nextShow = progress.Visible() ? start : start + options.showAfter;
    DownloadEnd end = DownloadEnd::failed;
    for (;;) {
        if (!ftpIsOpen(number)) break;  // nothing left to wait for
        const int32_t status = transferStatus(number);
        if (status == -3 || status == -2) {
            // The status is set as the transfer's last step; wait for its thread to let go.
            end = ftpAwaitDownload(number) == -3 ? DownloadEnd::finished : DownloadEnd::failed;
            break;
        }
        if (const auto now = std::chrono::steady_clock::now(); now >= nextShow) {
            progress.Show(options.fileName, status < 0 ? 0 : status);
            nextShow = now + options.refreshEvery;
        }
        if (progress.Wait(static_cast<int>(options.lookEvery.count()))) {
            ftpClose(number);  // returns once the download has stopped
            end = DownloadEnd::cancelled;
            break;
        }
    }
    return end;
}
