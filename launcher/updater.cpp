#include "launcher/updater.h"

// The check itself is not built yet: the button does nothing visible, as without a network.
void RunUpdater(UpdaterState&, MessageBoxes&, QWidget*) {}
