/*
 * Runs a blocking step on another thread while the progress window stays responsive. AwaitWork
 * polls the future, shows the status text once showAfter has passed, and on cancel calls stop and
 * then waits for the work to end.
 */
#include "launcher/await_step.h"

#include "transfer/ftp.h"

#include <future>

StepEnd AwaitWork(UpdateProgress& progress, const std::function<bool()>& work, const std::function<void()>& stop,
                  const StepOptions& options)
{
    auto running = std::async(std::launch::async, work);
    // A window that is already visible gets the status at once, without the showAfter delay.
    const auto showAt = progress.Visible() ? std::chrono::steady_clock::now()
                                           : std::chrono::steady_clock::now() + options.showAfter;
    bool shown = false;
    // A zero timeout keeps all the waiting in progress.Wait, which also reports the cancel button.
    while (running.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        if (!shown && std::chrono::steady_clock::now() >= showAt) {
            progress.ShowStatus(options.statusText);
            shown = true;
        }
        if (progress.Wait(static_cast<int>(options.lookEvery.count()))) {
            stop();
            // Waiting here means the work, which holds step by reference, has ended before this
            // function returns.
            running.wait();
            return StepEnd::cancelled;
        }
    }
    return running.get() ? StepEnd::succeeded : StepEnd::failed;
}

StepEnd AwaitStep(int32_t number, UpdateProgress& progress, const std::function<int32_t()>& step,
                  const StepOptions& options)
{
    // Closing the connection stops the call on the other thread.
    return AwaitWork(
        progress, [&step] { return step() != 0; }, [number] { ftpClose(number); }, options);
}
