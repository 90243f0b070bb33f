// HTTPS mirrors: each file is one request on a thread of its own, waited for through the
// progress window like an FTP download.
#include "launcher/update_source.h"
#include "transfer/https.h"

#include <future>

namespace {

class HttpsSource : public UpdateSource {
public:
    explicit HttpsSource(UpdateLocation location) : location_(std::move(location)) {}

    // Each file is a request of its own: nothing to connect first.
    StepEnd Open(UpdateProgress&, bool) override { return StepEnd::succeeded; }

    DownloadEnd Fetch(const std::string& remoteName, const DownloadTarget& target, UpdateProgress& progress) override
    {
        std::atomic<int64_t> received{0};
        std::atomic<bool> stop{false};
        auto running = std::async(std::launch::async, [&] {
            return HttpsDownload(FileAddress(location_, remoteName), target, received, stop);
        });
        const AwaitOptions options;
        const auto start = std::chrono::steady_clock::now();
        auto nextShow = progress.Visible() ? start : start + options.showAfter;
        while (running.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            if (const auto now = std::chrono::steady_clock::now(); now >= nextShow) {
                progress.Show(remoteName, received.load());
                nextShow = now + options.refreshEvery;
            }
            if (progress.Wait(static_cast<int>(options.lookEvery.count()))) {
                stop = true;
                running.wait();
                return DownloadEnd::cancelled;
            }
        }
        switch (running.get()) {
        case HttpsEnd::complete: return DownloadEnd::finished;
        case HttpsEnd::untrusted: return DownloadEnd::untrusted;
        default: return DownloadEnd::failed;
        }
    }

    void Close() override {}

private:
    UpdateLocation location_;
};

}  // namespace

std::unique_ptr<UpdateSource> MakeHttpsMirrorSource(const UpdateLocation& location)
{
    return std::make_unique<HttpsSource>(location);
}
