// launcher.exe: the shaped window in front of the game, its settings and updates, on Win32.
#include "launcher/win32/win32_launcher.h"

int main()
{
    return RunWin32Launcher();
}
