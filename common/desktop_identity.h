#pragma once
// How both programs present themselves to the desktop. The id of KROM's desktop entry
// (com.quillmarsh_games.krom.desktop without ".desktop") is their Wayland app id and X11 window
// class, and the entry's StartupWMClass, so a dock matches their windows to the entry.
#include <cstdint>

inline constexpr const char* desktopEntryId = "com.quillmarsh_games.krom";

// KROM's icon for the windows, drawn by the media generator when building: windowIconSide
// squared pixels 0xAARRGGBB (straight alpha), row by row from the top.
inline constexpr int windowIconSide = 64;
extern const uint32_t windowIconPixels[windowIconSide * windowIconSide];
