#pragma once
// The launcher's two layouts as plain data: every control's id, place, bitmap and text, the
// colours and the texts of its boxes. The Qt and the Win32 front end both build their window
// from these lists and show nothing that is not here.
#include <array>
#include <cstdint>
#include <span>

// A control's place in the window's client area: top-left corner and size.
struct Place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const Place&, const Place&) = default;
};

// Colours as 0xRRGGBB.
inline constexpr uint32_t frameBlueRgb = 0x0000FF;
inline constexpr uint32_t frameGreenRgb = 0x011303;  // also the panel's and the labels' background
inline constexpr uint32_t textWhiteRgb = 0xFFFFFF;

inline constexpr int frameSide = 600;
inline constexpr const char* launcherTitle = "KROM Launcher v1";

// Ids 1 to 5 are the image buttons of either layout; 31 to 37 the settings controls.
enum MainControl {
    mainClose = 1,
    mainUpdates = 2,
    mainStart = 3,
    mainOptions = 4,
    mainVisit = 5
};
enum SettingsControl {
    settingsClose = 1,
    settingsRestore = 2,
    settingsSave = 3,
    settingsBack = 4,
    settingsVisit = 5,
    resolutionList = 31,  // lists 31 to 36 in the order of the settings file's lines
    nameField = 37,
};

struct ButtonPlan {
    int id;
    const char* bitmap;  // Windows-1252 file name under files\ (see MapPath)
    Place place;
};

inline constexpr Place closeButtonPlace{570, 2, 28, 28};

// The row of four 115 x 28 buttons at y = 400 holds ids 2 to 5 from left to right.
inline constexpr Place RowButtonPlace(int id)
{
    return Place{63 + (id - 2) * 119, 400, 115, 28};
}

inline constexpr std::array<ButtonPlan, 5> mainButtons{{
    {mainClose, "files\\Beenden.bmp", closeButtonPlace},
    {mainUpdates, "files\\Updates.bmp", RowButtonPlace(mainUpdates)},
    {mainStart, "files\\Starten.bmp", RowButtonPlace(mainStart)},
    {mainOptions, "files\\Optionen.bmp", RowButtonPlace(mainOptions)},
    {mainVisit, "files\\Visit.bmp", RowButtonPlace(mainVisit)},
}};

inline constexpr std::array<ButtonPlan, 5> settingsButtons{{
    {settingsClose, "files\\Beenden.bmp", closeButtonPlace},
    {settingsRestore, "files\\Standard.bmp", RowButtonPlace(settingsRestore)},
    {settingsSave, "files\\SaveOpt.bmp", RowButtonPlace(settingsSave)},
    {settingsBack, "files\\Back_2.bmp", RowButtonPlace(settingsBack)},
    {settingsVisit, "files\\Visit.bmp", RowButtonPlace(settingsVisit)},
}};

// Pictures take no clicks and have no id.
struct PicturePlan {
    const char* bitmap;
    Place place;
};

// Both layouts: three strips and the logo. The third strip starts 30 pixels left of the window,
// so that it ends before the close button.
inline constexpr std::array<PicturePlan, 4> decorations{{
    {"files\\ButtonTemplate.bmp", {1, 572, 596, 28}},
    {"files\\ButtonTemplate.bmp", {1, 173, 596, 28}},
    {"files\\ButtonTemplate.bmp", {-30, 0, 596, 28}},
    {"files\\Logo.bmp", {1, 28, 600, 144}},
}};

// The main layout's last-game text: sunken, white on green, left-aligned, wrapped.
inline constexpr Place panelPlace{51, 201, 498, 199};

// The settings layout's selection-only lists, 31 to 36 in id order; only the resolution list
// takes input.
struct ListPlan {
    int id;
    Place place;
    std::span<const char* const> entries;
    bool enabled;
};

namespace layout_entries {
inline constexpr std::array<const char*, 3> resolutions{"800x600", "1024x768", "1680x1050"};
inline constexpr std::array<const char*, 3> quality{"Sehr Gut", "Mittel", "Schlecht"};
inline constexpr std::array<const char*, 2> onOff{"An", "Aus"};
inline constexpr std::array<const char*, 5> details{"Sehr Hoch", "Hoch", "Mittel", "Niedrig", "Keine"};
}

inline constexpr std::array<ListPlan, 6> settingsLists{{
    {resolutionList, {190, 202, 115, 25}, layout_entries::resolutions, true},
    {32, {433, 202, 115, 25}, layout_entries::quality, false},
    {33, {190, 252, 115, 25}, layout_entries::onOff, false},
    {34, {433, 252, 115, 25}, layout_entries::details, false},
    {35, {190, 302, 115, 25}, layout_entries::onOff, false},
    {36, {433, 302, 115, 25}, layout_entries::quality, false},
}};
// The opened list of a drop-down is at most this tall.
inline constexpr int openedListHeight = 350;

// The one-line name field (sunken, scrolling sideways); it says this until the file is read.
inline constexpr Place nameFieldPlace{190, 352, 115, 20};

// Labels: static texts centred in their box, white on green, in Windows-1252 (0xF6 is "ö",
// 0xE4 is "ä").
struct LabelPlan {
    const char* text;
    Place place;
};

inline constexpr std::array<LabelPlan, 7> settingsLabels{{
    {"Aufl\xF6sung:", {51, 202, 139, 25}},
    {"Grafikqualit\xE4t:", {306, 202, 109, 25}},
    {"Sound:", {51, 252, 139, 25}},
    {"Details:", {306, 252, 109, 25}},
    {"Schatten:", {51, 302, 139, 25}},
    {"Spielername:", {51, 352, 139, 25}},
    {"Texturqualit\xE4t:", {306, 302, 109, 25}},
}};

// The boxes' captions and texts, Windows-1252; "\n" is a line break.
inline constexpr const char* visitCaption = "Visit Us!";
// The maker's web address, with one space before and after it.
inline constexpr const char* visitText = " https://www.quillmarsh-games.com ";
inline constexpr const char* confirmCaption = "Sicher?";
inline constexpr const char* restoreQuestion = "Wollen Sie die Standardeinstellungen wirklich\nwiederherstellen?";
inline constexpr const char* saveQuestion = "Wollen Sie diese Einstellungen wirklich\nspeichern?";
inline constexpr const char* errorCaption = "Fehler";
// Under errorCaption, once, when the launcher's working folder can't be written: settings, the
// record and updates would otherwise fail without a word.
inline constexpr const char* folderLockedText =
    "Der Launcher kann nicht in seinen Ordner schreiben: Einstellungen, das letzte Spiel und "
    "Updates k\xF6nnen nicht gespeichert werden.\nBitte starten Sie KROM aus einem Ordner, in "
    "den Sie schreiben d\xFCrfen.";  // Windows-1252
inline constexpr const char* networkFailureText =
    "Konnte Internetverbindung nicht herstellen!\nDer Updater funktioniert nun nicht mehr!";
