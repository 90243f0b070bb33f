#include "launcher/qt/launcher_app.h"

#include "launcher/qt/main_layout.h"
#include "launcher/qt/settings_layout.h"

LauncherApp::LauncherApp(LauncherHooks hooks)
    : core(*this, LauncherWorld{hooks.boxes, hooks.startGame,
                                [this, run = hooks.runUpdater] { return run(window); }, hooks.end})
{
}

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
    connect(window, &LauncherWindow::ControlClicked, this, [this](int id) { core.OnControl(id); });
    return window;
}

void LauncherApp::ShowMainLayout(const std::string& panelText)
{
    LauncherWindow* w = NewWindow();
    AddMainControls(*w, panelText);
    w->show();
}

void LauncherApp::ShowSettingsLayout(const Settings& settings)
{
    LauncherWindow* w = NewWindow();
    AddSettingsControls(*w);
    ShowSettings(*w, settings);
    w->show();
}

void LauncherApp::ShowDefaultLists()
{
    ::ShowDefaultLists(*window);
}

Settings LauncherApp::SettingsShown() const
{
    return SettingsOfControls(*window);
}

void LauncherApp::CloseWindow()
{
    window->CloseForGood();
}
