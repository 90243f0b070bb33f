#pragma once
// The main layout's controls: close, updates, start, options and web-address buttons, the
// strips, the logo and the last-game panel.
#include <QRect>
#include <string>

class LauncherWindow;

enum MainControl { mainClose = 1, mainUpdates = 2, mainStart = 3, mainOptions = 4, mainVisit = 5 };

inline constexpr QRect panelPlace(51, 201, 498, 199);

// `panelText` is Windows-1252 (see PanelText).
void AddMainControls(LauncherWindow& window, const std::string& panelText);
