#pragma once
// The update check behind the main layout's updates button: fetches the server's version and,
// when it differs from the installed one, the game program.
#include <cstdint>

class MessageBoxes;
class QWidget;

// What the updater keeps from one check to the next within a run.
struct UpdaterState {
    int32_t remoteVersion = 0;
};

// Runs one check; its boxes are modal over `parent`.
void RunUpdater(UpdaterState& state, MessageBoxes& boxes, QWidget* parent);
