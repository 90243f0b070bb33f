#pragma once
// The settings layout's controls: its buttons, the strips and the logo, the name field (37),
// the six lists (31 to 36) with their labels; and moving values between controls and Settings.
#include "launcher/settings_file.h"

#include <string>

class LauncherWindow;

enum SettingsControl {
    settingsClose = 1,
    settingsRestore = 2,
    settingsSave = 3,
    settingsBack = 4,
    settingsVisit = 5,
    resolutionList = 31, // lists 31 to 36 in the order of the file's lines
    nameField = 37,
};

// Windows-1252 texts of the two confirmations (caption "Sicher?").
inline constexpr const char* confirmCaption = "Sicher?";
inline constexpr const char* restoreQuestion = "Wollen Sie die Standardeinstellungen wirklich\nwiederherstellen?";
inline constexpr const char* saveQuestion = "Wollen Sie diese Einstellungen wirklich\nspeichern?";

// Everything but the values: the name field says "Unknown", lists 32 to 36 are disabled.
void AddSettingsControls(LauncherWindow& window);

// Selects each list's index (an index the list lacks leaves it without selection) and sets the
// name field.
void ShowSettings(LauncherWindow& window, const Settings& settings);
// Selects the default entry of each list; the name field keeps its text.
void ShowDefaultLists(LauncherWindow& window);
// The values of the controls: -1 for a list without selection, the name in Windows-1252.
Settings SettingsOfControls(const LauncherWindow& window);
