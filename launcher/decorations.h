#pragma once
// What both layouts share besides the frame: the close button, the web-address button, the
// three strips and the logo.
#include <QRect>

class LauncherWindow;

inline constexpr int closeButtonId = 1;
inline constexpr int visitButtonId = 5;
inline constexpr QRect closeButtonPlace(570, 2, 28, 28);
inline constexpr QRect visitButtonPlace(420, 400, 115, 28);
inline constexpr const char* closeBitmap = "files\\Beenden.bmp";
inline constexpr const char* visitBitmap = "files\\Visit.bmp";

// The row of four 115 x 28 buttons at y = 400 holds ids 2 to 5 from left to right.
inline constexpr QRect RowButtonPlace(int id)
{
    return QRect(63 + (id - 2) * 119, 400, 115, 28);
}

void AddStripsAndLogo(LauncherWindow& window);
