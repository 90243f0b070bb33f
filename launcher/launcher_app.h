#pragma once
// The launcher's run: builds the main and the settings layout in window 0, acts on the
// buttons of each, and keeps the values that live for the whole run.
#include "launcher/launcher_window.h"
#include "launcher/record_panel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MessageBoxes;

// What the launcher does to the world outside its window; tests hand in their own.
struct LauncherHooks {
    MessageBoxes* boxes = nullptr;
    std::function<bool()> startGame;                 // start the game program, not waited for
    std::function<bool(QWidget* parent)> runUpdater; // one update check; true: program replaced
    std::function<void()> end;                       // the end path: leave the event loop
};

// The maker's web address, with one space before and after it, for the "Visit Us!" box.
inline constexpr const char* visitCaption = "Visit Us!";
inline constexpr const char* visitText = " https://www.quillmarsh-games.com ";

class LauncherApp : public QObject {
    Q_OBJECT
public:
    enum class Layout { none, main, settings };

    explicit LauncherApp(LauncherHooks hooks);
    ~LauncherApp() override;

    // Reads the record and the version afresh and shows a new main layout.
    void BuildMainLayout();
    // Shows a new settings layout with the values of "Data.krm".
    void BuildSettingsLayout();

    LauncherWindow* Window() const { return window; }
    Layout CurrentLayout() const { return layout; }
    const LastGame& LastGameValues() const { return lastGame; }

private:
    // A new, hidden window 0 that replaces the one before.
    LauncherWindow* NewWindow();
    void OnMainControl(int id);
    void OnSettingsControl(int id);
    void Quit();

    LauncherHooks hooks;
    QPointer<LauncherWindow> window;
    Layout layout = Layout::none;
    LastGame lastGame;
    int32_t displayVersion = 0;
};

// Start-up step of the network: when it can't start, the "Fehler" box says so once and the
// launcher carries on; only the updater will then fail to connect.
void StartNetwork(MessageBoxes& boxes, const std::function<int32_t()>& networkStart);
