/*
 * Fills UpdaterDependencies with the real progress window, the given boxes, and the built-in host,
 * mirrors and public key, then runs one update check.
 */
#include "launcher/qt/updater.h"

#include "launcher/qt/progress_window.h"
#include "launcher/update_public_key.h"

bool RunUpdater(UpdaterState& state, MessageBoxes& boxes, QWidget* parent)
{
    ProgressWindow progress(parent);
    UpdaterDependencies dependencies;
    dependencies.host = UpdateHost();
    const auto mirrors = BuiltInUpdateLocations();
    dependencies.mirrors = mirrors.value_or(std::vector<UpdateLocation>{});
    // Unreadable mirrors are passed on as a flag, so that the check asks no source at all instead
    // of falling back to the update server.
    dependencies.mirrorsUnreadable = !mirrors;
    dependencies.boxes = &boxes;
    dependencies.progress = &progress;
    dependencies.publicKey = builtInUpdatePublicKey;
    return RunUpdateCheck(state, dependencies) == UpdateResult::replaced;
}
