#pragma once
// The settings layout's controls: its buttons, the strips and the logo, the name field (37),
// the six lists (31 to 36) with their labels; and moving values between controls and Settings.
#include "launcher/settings_file.h"

class LauncherWindow;

// Everything but the values: the name field says "Unknown", lists 32 to 36 are disabled.
void AddSettingsControls(LauncherWindow& window);

// Selects each list's index (an index the list lacks leaves it without selection) and sets the
// name field.
void ShowSettings(LauncherWindow& window, const Settings& settings);
// Selects the default entry of each list; the name field keeps its text.
void ShowDefaultLists(LauncherWindow& window);
// The values of the controls: -1 for a list without selection, the name in Windows-1252.
Settings SettingsOfControls(const LauncherWindow& window);
