#include "launcher/launcher_app.h"

#include "launcher/main_layout.h"
#include "launcher/message_boxes.h"
#include "launcher/settings_file.h"
#include "launcher/settings_layout.h"

LauncherApp::LauncherApp(LauncherHooks hooks) : hooks(std::move(hooks)) {}

LauncherApp::~LauncherApp()
{
    delete window;
}

LauncherWindow* LauncherApp::NewWindow()
{
    // The old window may be the sender of the click that got us here: let it go once the
    // click has been handled.
    if (window) {
        window->hide();
        window->disconnect(this);
        window->deleteLater();
    }
    window = new LauncherWindow;
    return window;
}

void LauncherApp::BuildMainLayout()
{
    ReadLastGame(lastGame);
    displayVersion = ReadDisplayVersion();
    LauncherWindow* w = NewWindow();
    AddMainControls(*w, PanelText(lastGame, displayVersion));
    layout = Layout::main;
    connect(w, &LauncherWindow::ControlClicked, this, &LauncherApp::OnMainControl);
    w->show();
}

void LauncherApp::BuildSettingsLayout()
{
    LauncherWindow* w = NewWindow();
    AddSettingsControls(*w);
    Settings settings;
    LoadSettings(settings);
    ShowSettings(*w, settings);
    layout = Layout::settings;
    connect(w, &LauncherWindow::ControlClicked, this, &LauncherApp::OnSettingsControl);
    w->show();
}

void LauncherApp::Quit()
{
    window->CloseForGood();
    hooks.end();
}

void LauncherApp::OnMainControl(int id)
{
    switch (id) {
    case mainClose: Quit(); break;
    case mainUpdates:
        // A new program comes with a new version: the panel shows it once the layout is new.
        if (hooks.runUpdater(window)) BuildMainLayout();
        break;
    case mainStart:
        // Whether or not the game could be started, the launcher ends at once and silently;
        // the window goes with the process.
        hooks.startGame();
        hooks.end();
        break;
    case mainOptions: BuildSettingsLayout(); break;
    case mainVisit: hooks.boxes->ShowMessage(window, visitCaption, visitText); break;
    default: break;
    }
}

void LauncherApp::OnSettingsControl(int id)
{
    switch (id) {
    case settingsClose: Quit(); break;
    case settingsRestore:
        if (hooks.boxes->AskYesNo(window, confirmCaption, restoreQuestion)) {
            ShowDefaultLists(*window);
            DeleteSettingsFile();
        }
        break;
    case settingsSave:
        if (hooks.boxes->AskYesNo(window, confirmCaption, saveQuestion))
            SaveSettings(SettingsOfControls(*window));
        break;
    case settingsBack: BuildMainLayout(); break;
    case settingsVisit: hooks.boxes->ShowMessage(window, visitCaption, visitText); break;
    default: break;
    }
}

void StartNetwork(MessageBoxes& boxes, const std::function<int32_t()>& networkStart)
{
    if (!networkStart())
        boxes.ShowMessage(nullptr, "Fehler",
                          "Konnte Internetverbindung nicht herstellen!\nDer Updater funktioniert nun nicht mehr!");
}
