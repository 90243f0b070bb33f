// The launcher program: the shaped window in front of the game, its settings and updates.
#include "launcher/qt/launcher_run.h"

int main(int argc, char* argv[])
{
    return RunLauncher(argc, argv);
}
