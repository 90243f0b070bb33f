/*
 * Shows the core's layouts in one reused window. The core calls back through the LauncherScreen
 * methods; each empties or makes the window, adds controls and shows them, while clicks return to
 * the core by id.
 */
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

LauncherWindow* LauncherApp::EmptyWindow()
{
    if (window) {
        window->ClearControls();
        return window;
    }
    window = new LauncherWindow;
    // Connected once, on creation; every later layout uses the same connection.
    connect(window, &LauncherWindow::ControlClicked, this, [this](int id) { core.OnControl(id); });
    return window;
}

void LauncherApp::ShowMainLayout(const std::string& panelText)
{
    LauncherWindow* w = EmptyWindow();
    AddMainControls(*w, panelText);
    ShowLayout(*w);
}

void LauncherApp::ShowSettingsLayout(const Settings& settings)
{
    LauncherWindow* w = EmptyWindow();
    AddSettingsControls(*w);
    ShowSettings(*w, settings);
    ShowLayout(*w);
}

void LauncherApp::ShowLayout(LauncherWindow& w)
{
    // The window is shown once; a later layout's new controls are shown with it.
    if (w.isVisible()) {
        // Children already shown or hidden explicitly, such as old controls awaiting deletion,
        // stay as they are; separate windows such as boxes are skipped.
        for (QWidget* control : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow() && !control->testAttribute(Qt::WA_WState_ExplicitShowHide)) control->show();
    } else {
        w.show();
    }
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
