#pragma once
// The launcher's run on Qt: shows the main and the settings layout in window 0 as the core
// asks and passes each click on to it by id.
#include "launcher/launcher_core.h"
#include "launcher/qt/launcher_window.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MessageBoxes;

// What the launcher does to the world outside its window; tests hand in their own.
struct LauncherHooks {
    MessageBoxes* boxes = nullptr;
    std::function<bool()> startGame;                  // start the game program, not waited for
    std::function<bool(QWidget* parent)> runUpdater;  // one update check; true: program replaced
    std::function<void()> end;                        // the end path: leave the event loop
};

class LauncherApp : public QObject, private LauncherScreen {
    Q_OBJECT
public:
    using Layout = LauncherLayout;

    explicit LauncherApp(LauncherHooks hooks);
    ~LauncherApp() override;

    // Reads the record and the version afresh and shows a new main layout.
    void BuildMainLayout() { core.BuildMainLayout(); }
    // Shows a new settings layout with the values of "Data.krm".
    void BuildSettingsLayout() { core.BuildSettingsLayout(); }

    LauncherWindow* Window() const { return window; }
    Layout CurrentLayout() const { return core.CurrentLayout(); }
    const LastGame& LastGameValues() const { return core.LastGameValues(); }

private:
    void ShowMainLayout(const std::string& panelText) override;
    void ShowSettingsLayout(const Settings& settings) override;
    void ShowDefaultLists() override;
    Settings SettingsShown() const override;
    void CloseWindow() override;

    // Window 0 without controls: made (hidden) the first time, emptied for each later layout.
    // Its clicks go to the core.
    LauncherWindow* EmptyWindow();
    static void ShowLayout(LauncherWindow& w);

    QPointer<LauncherWindow> window;
    LauncherCore core;
};
