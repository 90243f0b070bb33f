/*
 * Builds the settings layout's controls from the shared plans and moves values between those
 * controls and a Settings. AddSettingsControls has to run first, because the other functions find
 * each control by its id and cast it to its type. ShowSettings and ShowDefaultLists put values
 * into the controls, and SettingsOfControls reads them back. Texts stay in Windows-1252 and are
 * converted to and from UTF-8 only at the controls.
 */
#include "launcher/qt/settings_layout.h"

#include "common/cp1252.h"
#include "launcher/qt/decorations.h"
#include "launcher/qt/frame_image.h"
#include "launcher/launcher_core.h"
#include "launcher/qt/launcher_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Converts a Windows-1252 text into the QString that a Qt control displays.
QString Shown(const char* text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// The i-th list in the order of settingsLists, found by its plan's id; callers pair it with
// listIndex[i].
QComboBox* List(const LauncherWindow& window, int i)
{
    return window.ControlAs<QComboBox>(settingsLists[i].id);
}

QLineEdit* NameField(const LauncherWindow& window)
{
    return window.ControlAs<QLineEdit>(nameField);
}

// ListSelection picks the row to select from the stored index and the list's entry count.
void SelectIndex(QComboBox* list, int32_t index)
{
    list->setCurrentIndex(ListSelection(index, list->count()));
}
}

void AddSettingsControls(LauncherWindow& window)
{
    AddButtonsStripsAndLogo(window, settingsButtons);

    auto* name = new QLineEdit(Shown(defaultPlayerName));
    name->setFrame(true);
    window.AddControl(nameField, name, ToQRect(nameFieldPlace));

    for (const ListPlan& plan : settingsLists) {
        auto* list = new QComboBox;
        for (const char* entry : plan.entries) list->addItem(Shown(entry));
        list->setEditable(false);
        // Integer division, so the opened drop-down shows only as many whole rows of this list's
        // height as fit in openedListHeight.
        list->setMaxVisibleItems(openedListHeight / plan.place.height);
        window.AddControl(plan.id, list, ToQRect(plan.place));
    }

    for (const LabelPlan& label : settingsLabels) {
        // Labels are parented to the window directly instead of going through AddControl, so they
        // get no id and are never looked up again.
        auto* text = new QLabel(Shown(label.text), &window);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        // Without auto-fill the Window colour of the palette is not painted, and the label would
        // show no green background.
        text->setAutoFillBackground(true);
        QPalette colours = text->palette();
        colours.setColor(QPalette::Window, frameGreen);
        colours.setColor(QPalette::WindowText, Qt::white);
        text->setPalette(colours);
        text->setGeometry(ToQRect(label.place));
    }

    // Only the resolution and the name are the player's to change.
    for (const ListPlan& plan : settingsLists) window.Control(plan.id)->setEnabled(plan.enabled);
}

void ShowSettings(LauncherWindow& window, const Settings& settings)
{
    for (int i = 0; i < settingsListCount; ++i) SelectIndex(List(window, i), settings.listIndex[i]);
    NameField(window)->setText(QString::fromStdString(Cp1252ToUtf8(settings.playerName)));
}

void ShowDefaultLists(LauncherWindow& window)
{
    for (int i = 0; i < settingsListCount; ++i) SelectIndex(List(window, i), defaultListIndex[i]);
}

Settings SettingsOfControls(const LauncherWindow& window)
{
    Settings settings;
    // A list without a selection gives -1, which is stored as it is.
    for (int i = 0; i < settingsListCount; ++i) settings.listIndex[i] = List(window, i)->currentIndex();
    settings.playerName = Utf8ToCp1252(NameField(window)->text().toStdString());
    return settings;
}
