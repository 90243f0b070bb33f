#include "launcher/qt/launcher_run.h"

#include "launcher/game_program.h"
#include "launcher/qt/desktop_identity.h"
#include "launcher/qt/qt_message_boxes.h"
#include "launcher/qt/qt_translations.h"
#include "launcher/qt/updater.h"
#include "transfer/ftp.h"

#include <QApplication>

#include <optional>

int RunLauncher(int argc, char* argv[], const LauncherOverrides& overrides)
{
    // Only the program name reaches Qt, so options such as -reverse, -style or -platform
    // change nothing.
    char* programName = argc > 0 && argv[0] != nullptr ? argv[0] : const_cast<char*>("launcher");
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    // Only the close and start buttons end the launcher, even between two layouts.
    application.setQuitOnLastWindowClosed(false);
    InstallQtTranslations(application);
    std::optional<DesktopIdentity> identity(std::in_place, application);

    // The real boxes are modal over the window of the layout shown when they open.
    LauncherApp* running = nullptr;
    QtMessageBoxes realBoxes([&running]() -> QWidget* { return running ? running->Window() : nullptr; });
    MessageBoxes& boxes = overrides.hooks.boxes != nullptr ? *overrides.hooks.boxes : realBoxes;
    StartNetwork(boxes, overrides.networkStart ? overrides.networkStart : networkStart);

    UpdaterState updater;
    LauncherHooks hooks = overrides.hooks;
    hooks.boxes = &boxes;
    if (!hooks.startGame) hooks.startGame = StartGameProgram;
    if (!hooks.runUpdater)
        hooks.runUpdater = [&](QWidget* parent) { return RunUpdater(updater, boxes, parent); };
    hooks.end = [] { QCoreApplication::exit(0); };

    {
        LauncherApp launcher(hooks);
        running = &launcher;
        launcher.BuildMainLayout();
        identity.reset();
        if (overrides.shown) overrides.shown(launcher);
        application.exec();
        running = nullptr;
    }

    EndLauncher(overrides.networkStop);
    return 0;
}
