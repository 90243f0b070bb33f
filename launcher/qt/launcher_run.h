#pragma once
// The launcher program from start to end: start-up, the event loop and the end path. The
// program's main calls it with no overrides; tests hand in their own parts of the world.
#include "launcher/qt/launcher_app.h"

#include <cstdint>
#include <functional>

// Parts of the world that a run may be given instead of the real ones; an empty member means
// the real one. `hooks.end` is always the run's own end path.
struct LauncherOverrides {
    LauncherHooks hooks;
    std::function<int32_t()> networkStart;
    std::function<void()> networkStop;
    // Called once the first main layout is shown, right before the event loop runs.
    std::function<void(LauncherApp&)> shown;
};

// Runs the launcher and returns its exit code. Of the command line only the program name is
// used: the launcher takes no options, and Qt is given none either.
int RunLauncher(int argc, char* argv[], const LauncherOverrides& overrides = {});
