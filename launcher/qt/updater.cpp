#include "launcher/qt/updater.h"

#include "launcher/qt/progress_window.h"
#include "launcher/update_public_key.h"

bool RunUpdater(UpdaterState& state, MessageBoxes& boxes, QWidget* parent)
{
    ProgressWindow progress(parent);
    UpdaterDependencies dependencies;
    dependencies.host = UpdateHost();
    dependencies.mirrors = BuiltInUpdateLocations();
    dependencies.boxes = &boxes;
    dependencies.progress = &progress;
    dependencies.publicKey = builtInUpdatePublicKey;
    return RunUpdateCheck(state, dependencies) == UpdateResult::replaced;
}
