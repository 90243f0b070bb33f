// The launcher program: the shaped window in front of the game, its settings and updates.
#include "common/text_file.h"
#include "launcher/game_program.h"
#include "launcher/launcher_app.h"
#include "launcher/message_boxes.h"
#include "launcher/updater.h"
#include "transfer/ftp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Only the close and start buttons end the launcher, even between two layouts.
    application.setQuitOnLastWindowClosed(false);

    QtMessageBoxes boxes;
    StartNetwork(boxes, networkStart);

    UpdaterState updater;
    LauncherHooks hooks;
    hooks.boxes = &boxes;
    hooks.startGame = StartGameProgram;
    hooks.runUpdater = [&](QWidget* parent) { return RunUpdater(updater, boxes, parent); };
    hooks.end = [] { QCoreApplication::exit(0); };

    {
        LauncherApp launcher(hooks);
        launcher.BuildMainLayout();
        application.exec();
    }

    // The end path: release what is held, stop the network, exit code 0.
    fileCloseAll();
    networkStop();
    return 0;
}
