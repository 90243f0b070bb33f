/*
 * Runs one update check with a progress window over `parent`, the built-in host and the built-in
 * public key, and gives true only when the check reports the program replaced.
 */
#include "launcher/updater.h"

#include "launcher/progress_window.h"
#include "launcher/update_public_key.h"

bool RunUpdater(UpdaterState& state, MessageBoxes& boxes, QWidget* parent)
{
    ProgressWindow progress(parent);
    UpdaterDependencies dependencies;
    dependencies.host = UpdateHost();
    dependencies.boxes = &boxes;
    dependencies.progress = &progress;
    dependencies.publicKey = builtInUpdatePublicKey;
    return RunUpdateCheck(state, dependencies) == UpdateResult::replaced;
}
