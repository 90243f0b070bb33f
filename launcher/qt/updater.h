#pragma once
// The update check behind the main layout's updates button, on the real boxes and progress
// window, against the update server this build was made for (KROM_UPDATE_HOST).
#include "launcher/update_check.h"
#include "launcher/update_host.h"

class MessageBoxes;
class QWidget;

// Runs one check; its boxes and progress window are modal over `parent`. True when the game
// program was replaced, so the main layout should be built again to show the new version.
bool RunUpdater(UpdaterState& state, MessageBoxes& boxes, QWidget* parent);
