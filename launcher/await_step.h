#pragma once
// Waiting for one blocking step of the update check that is not a download (connecting and
// logging in, a directory command, the signature check): it runs on a thread of its own while
// the screen goes on painting, the progress window shows a status line when the step lasts, and
// "Abbrechen" stops it.
#include "launcher/update_progress.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

enum class StepEnd {
    succeeded,
    failed,
    cancelled
};

struct StepOptions {
    std::string statusText;                    // shown in the window (Windows-1252)
    std::chrono::milliseconds showAfter{400};  // a quick step shows no window
    std::chrono::milliseconds lookEvery{25};   // how often the step is looked at
};

// Runs `work` on a thread of its own and waits for it; the window shows the status line once it
// has lasted showAfter, or at once when the window is already up. "Abbrechen" calls `stop`,
// which must make the work end promptly, and waits for it: the result is then cancelled. The
// work's thread has always ended when this returns.
StepEnd AwaitWork(UpdateProgress& progress, const std::function<bool()>& work, const std::function<void()>& stop,
                  const StepOptions& options);

// Runs `step`, an FTP call on connection `number` that returns nonzero on success. The window
// shows the status line once the step has lasted showAfter, or at once when the window is
// already up. "Abbrechen" closes the connection, which stops the call promptly (but for a host
// name lookup in progress, which nothing interrupts); the result is then cancelled and the
// connection is not open. The step's thread has always ended when this returns.
StepEnd AwaitStep(int32_t number, UpdateProgress& progress, const std::function<int32_t()>& step,
                  const StepOptions& options);
