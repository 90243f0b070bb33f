#include "launcher/decorations.h"

#include "launcher/launcher_window.h"

void AddStripsAndLogo(LauncherWindow& window)
{
    const char* strip = "files\\ButtonTemplate.bmp";
    window.AddPicture(strip, QRect(1, 572, 596, 28));
    window.AddPicture(strip, QRect(1, 173, 596, 28));
    // Starts left of the window so that it ends before the close button.
    window.AddPicture(strip, QRect(-30, 0, 596, 28));
    window.AddPicture("files\\Logo.bmp", QRect(1, 28, 600, 144));
}
