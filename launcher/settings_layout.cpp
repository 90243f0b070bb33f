/*
 * Builds the settings layout from its own tables of places, entries and labels, and moves values
 * between those controls and a Settings. The lists take the consecutive ids from resolutionList
 * on, in the order of the file's lines. AddSettingsControls must run before the other functions,
 * which look the controls up by those ids. Texts are Windows-1252 and converted only at the
 * controls.
 */
#include "launcher/settings_layout.h"

#include "common/cp1252.h"
#include "launcher/decorations.h"
#include "launcher/frame_image.h"
#include "launcher/launcher_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <initializer_list>

namespace {
// Where a drop-down goes and the entries it is filled with, in row order.
struct ListControl {
    QRect place;
    std::initializer_list<const char*> entries;
};

// Lists 31 to 36 in id order.
const std::array<ListControl, settingsListCount> lists{{
    {QRect(190, 202, 115, 25), {"800x600", "1024x768", "1680x1050"}},
    {QRect(433, 202, 115, 25), {"Sehr Gut", "Mittel", "Schlecht"}},
    {QRect(190, 252, 115, 25), {"An", "Aus"}},
    {QRect(433, 252, 115, 25), {"Sehr Hoch", "Hoch", "Mittel", "Niedrig", "Keine"}},
    {QRect(190, 302, 115, 25), {"An", "Aus"}},
    {QRect(433, 302, 115, 25), {"Sehr Gut", "Mittel", "Schlecht"}},
}};
// The name field is 20 high while the label on its row is 25, so it sits at the top of that row.
constexpr QRect nameFieldPlace(190, 352, 115, 20);

// Labels in Windows-1252: 0xF6 is "ö", 0xE4 is "ä".
struct Label {
    const char* text;
    QRect place;
};
// Labels have no id, and their order only decides the creation order; the texture label comes last
// although it is on the third row.
const std::array<Label, 7> labels{{
    {"Aufl\xF6sung:", QRect(51, 202, 139, 25)},
    {"Grafikqualit\xE4t:", QRect(306, 202, 109, 25)},
    {"Sound:", QRect(51, 252, 139, 25)},
    {"Details:", QRect(306, 252, 109, 25)},
    {"Schatten:", QRect(51, 302, 139, 25)},
    {"Spielername:", QRect(51, 352, 139, 25)},
    {"Texturqualit\xE4t:", QRect(306, 302, 109, 25)},
}};

// The opened list of a drop-down is at most this tall.
constexpr int openedListHeight = 350;

QString Shown(const char* text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

QComboBox* List(const LauncherWindow& window, int i)
{
    // Ids are consecutive, so i from 0 to 5 gives ids 31 to 36.
    return window.ControlAs<QComboBox>(resolutionList + i);
}

QLineEdit* NameField(const LauncherWindow& window)
{
    return window.ControlAs<QLineEdit>(nameField);
}

void SelectIndex(QComboBox* list, int32_t index)
{
    // Any index the list lacks, including -1 or a bad value from the file, clears the selection;
    // for example, index 3 on the three-entry resolution list gives -1.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}
}

void AddSettingsControls(LauncherWindow& window)
{
    window.AddImageButton(settingsClose, closeBitmap, closeButtonPlace);
    // Restore, save and back take their places from RowButtonPlace of their own ids.
    window.AddImageButton(settingsRestore, "files\\Standard.bmp", RowButtonPlace(settingsRestore));
    window.AddImageButton(settingsSave, "files\\SaveOpt.bmp", RowButtonPlace(settingsSave));
    window.AddImageButton(settingsBack, "files\\Back_2.bmp", RowButtonPlace(settingsBack));
    window.AddImageButton(settingsVisit, visitBitmap, visitButtonPlace);
    AddStripsAndLogo(window);

    auto* name = new QLineEdit(Shown(defaultPlayerName));
    name->setFrame(true);
    window.AddControl(nameField, name, nameFieldPlace);

    for (int i = 0; i < settingsListCount; ++i) {
        auto* list = new QComboBox;
        for (const char* entry : lists[i].entries) list->addItem(Shown(entry));
        list->setEditable(false);
        // With openedListHeight 350 and rows 25 high this gives 14, more than the five entries of
        // the longest list, so no opened list scrolls.
        list->setMaxVisibleItems(openedListHeight / lists[i].place.height());
        window.AddControl(resolutionList + i, list, lists[i].place);
    }

    for (const Label& label : labels) {
        // Labels are parented to the window directly instead of going through AddControl, so they
        // can't be looked up by id.
        auto* text = new QLabel(Shown(label.text), &window);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        // Auto-fill makes the green Window colour of the palette paint behind the white text;
        // without it the label would be transparent.
        text->setAutoFillBackground(true);
        QPalette colours = text->palette();
        colours.setColor(QPalette::Window, frameGreen);
        colours.setColor(QPalette::WindowText, Qt::white);
        text->setPalette(colours);
        text->setGeometry(label.place);
    }

    // Only the resolution and the name are the player's to change.
    for (int i = 1; i < settingsListCount; ++i) List(window, i)->setEnabled(false);
}

void ShowSettings(LauncherWindow& window, const Settings& settings)
{
    // Each list gets the stored index at its own position in listIndex.
    for (int i = 0; i < settingsListCount; ++i) SelectIndex(List(window, i), settings.listIndex[i]);
    NameField(window)->setText(QString::fromStdString(Cp1252ToUtf8(settings.playerName)));
}

void ShowDefaultLists(LauncherWindow& window)
{
    // Only the lists are reset; the name field is left untouched.
    for (int i = 0; i < settingsListCount; ++i) SelectIndex(List(window, i), defaultListIndex[i]);
}

Settings SettingsOfControls(const LauncherWindow& window)
{
    Settings settings;
    // currentIndex is -1 for a list with nothing selected, and SelectIndex turns that back into no
    // selection when it is shown again.
    for (int i = 0; i < settingsListCount; ++i) settings.listIndex[i] = List(window, i)->currentIndex();
    // The field's UTF-8 text is turned back into Windows-1252, the encoding that Settings holds.
    settings.playerName = Utf8ToCp1252(NameField(window)->text().toStdString());
    return settings;
}
