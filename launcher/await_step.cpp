#include "launcher/await_step.h"

#include "transfer/ftp.h"

#include <future>

StepEnd AwaitStep(int32_t number, UpdateProgress& progress, const std::function<int32_t()>& step,
                  const StepOptions& options)
{
    auto running = std::async(std::launch::async, step);
    const auto showAt = progress.Visible() ? std::chrono::steady_clock::now()
                                           : std::chrono::steady_clock::now() + options.showAfter;
    bool shown = false;
    while (running.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (!shown && std::chrono::steady_clock::now() >= showAt) {
            progress.ShowStatus(options.statusText);
            shown = true;
        }
        if (progress.Wait(static_cast<int>(options.lookEvery.count()))) {
            ftpClose(number); // stops the call on the other thread
            running.wait();
            return StepEnd::cancelled;
        }
    }
    return running.get() != 0 ? StepEnd::succeeded : StepEnd::failed;
}
