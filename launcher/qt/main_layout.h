#pragma once
// The main layout's controls: close, updates, start, options and web-address buttons, the
// strips, the logo and the last-game panel.
#include <string>

class LauncherWindow;

// `panelText` is Windows-1252 (see PanelText).
void AddMainControls(LauncherWindow& window, const std::string& panelText);
