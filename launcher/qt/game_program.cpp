#include "launcher/game_program.h"

#include <QDir>
#include <QProcess>

bool StartGameProgram()
{
    // The program in the working folder, not one found on the search path.
    const QString program = QDir::current().absoluteFilePath(gameProgramName);
    return QProcess::startDetached(program, {}, QDir::currentPath());
}
