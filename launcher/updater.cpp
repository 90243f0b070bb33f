#include "launcher/updater.h"

#include "launcher/progress_window.h"

#ifndef KROM_UPDATE_HOST
#error "KROM_UPDATE_HOST names the update server; the build sets it"
#endif

const char* UpdateHost()
{
    return KROM_UPDATE_HOST;
}

bool RunUpdater(UpdaterState& state, MessageBoxes& boxes, QWidget* parent)
{
    ProgressWindow progress(parent);
    UpdaterDependencies dependencies;
    dependencies.host = UpdateHost();
    dependencies.boxes = &boxes;
    dependencies.parent = parent;
    dependencies.progress = &progress;
    return RunUpdateCheck(state, dependencies) == UpdateResult::replaced;
}
