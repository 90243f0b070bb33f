#pragma once
// What the launcher does, without showing anything: the actions of both layouts by control
// id, and the values that live for the whole run. A front end (Qt or Win32) shows the layouts
// the core asks for and passes every click on by id.
#include "launcher/record_panel.h"
#include "launcher/settings_file.h"

#include <functional>
#include <string>

class MessageBoxes;

enum class LauncherLayout {
    none,
    main,
    settings
};

// What a front end shows. Each Show...Layout replaces window 0 and all its controls with a new
// window; the old one may still be delivering the click that asked for it.
class LauncherScreen {
public:
    virtual ~LauncherScreen() = default;
    // The main layout's buttons, strips and logo, and the panel with this text (Windows-1252).
    virtual void ShowMainLayout(const std::string& panelText) = 0;
    // The settings layout with these values selected (see ShowSettings).
    virtual void ShowSettingsLayout(const Settings& settings) = 0;
    // Selects each list's default entry; the name field keeps its text.
    virtual void ShowDefaultLists() = 0;
    // The values the settings controls show: -1 for a list without selection.
    virtual Settings SettingsShown() const = 0;
    // Closes window 0 for good, before the end path.
    virtual void CloseWindow() = 0;
};

// What the launcher does to the world outside its window.
struct LauncherWorld {
    MessageBoxes* boxes = nullptr;
    std::function<bool()> startGame;   // start the game program, not waited for
    std::function<bool()> runUpdater;  // one update check; true: the program was replaced
    std::function<void()> end;         // the end path: leave the event loop
};

class LauncherCore {
public:
    LauncherCore(LauncherScreen& screen, LauncherWorld world);

    // Reads the record and the version afresh and shows a new main layout.
    void BuildMainLayout();
    // Shows a new settings layout with the values of "Data.krm".
    void BuildSettingsLayout();
    // A click on the control with this id in the current layout; ids without an action do
    // nothing.
    void OnControl(int id);

    LauncherLayout CurrentLayout() const { return layout; }
    const LastGame& LastGameValues() const { return lastGame; }

private:
    void OnMainControl(int id);
    void OnSettingsControl(int id);
    void Quit();

    LauncherScreen& screen;
    LauncherWorld world;
    LauncherLayout layout = LauncherLayout::none;
    LastGame lastGame;
    int32_t displayVersion = 0;
    bool folderChecked = false;
};

// Start-up step of the network: when it can't start, the "Fehler" box says so once and the
// launcher carries on; only the updater will then fail to connect.
void StartNetwork(MessageBoxes& boxes, const std::function<int32_t()>& networkStart);

// The end path of both front ends: release the files still held, then stop the network
// (`networkStop` when given, the real one otherwise).
void EndLauncher(const std::function<void()>& networkStop);

// Selects `index` in a list of `count` entries: an index the list lacks selects nothing (-1).
int32_t ListSelection(int32_t index, int count);
