#pragma once
// The desktop icon of the player's package, drawn at each size the hicolor theme gets.
#include <string>

#include "mediagen/canvas.h"

inline constexpr int iconSizes[] = {48, 128, 256};
inline constexpr const char* iconName = "krom";

// size x size pixels with a see-through surround.
Canvas GameIcon(int size);

// Writes themeDir/SIZExSIZE/apps/krom.png for every size. On failure returns false and says why.
bool WriteIconTheme(const std::string& themeDir, std::string& error);

// Writes a C++ source defining windowIconPixels (common/desktop_identity.h): the icon at
// windowIconSide pixels, which both programs compile in. On failure returns false and says why.
bool WriteWindowIconSource(const std::string& file, std::string& error);
