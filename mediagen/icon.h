#pragma once
// The desktop icon of the player's package, drawn at each size the hicolor theme gets.
#include <cstdint>
#include <string>
#include <vector>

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

// The Windows programs' icon: every size Explorer, the taskbar and the Start menu ask for, from
// 16 to 256 pixels, in one .ico file.
inline constexpr int windowsIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};

// The .ico file: one 32-bit image with alpha (and its AND mask) per size.
std::vector<uint8_t> EncodeWindowsIcon();

// Writes EncodeWindowsIcon() to `file`. On failure returns false and says why.
bool WriteWindowsIcon(const std::string& file, std::string& error);
