#include "launcher/launcher_core.h"

#include "common/replace_file.h"
#include "common/text_file.h"
#include "launcher/layout_plan.h"
#include "launcher/message_boxes.h"
#include "transfer/ftp.h"

static_assert(settingsLists.size() == settingsListCount, "one list per settings line");

LauncherCore::LauncherCore(LauncherScreen& screen, LauncherWorld world)
    : screen(screen), world(std::move(world))
{
}

void LauncherCore::BuildMainLayout()
{
    ReadLastGame(lastGame);
    displayVersion = ReadDisplayVersion();
    layout = LauncherLayout::main;
    screen.ShowMainLayout(PanelText(lastGame, displayVersion));
    // Once, over the first window: a folder that can't be written is said at the start, not
    // found out later by a save or an update that silently does nothing.
    if (!folderChecked) {
        folderChecked = true;
        if (!CreateTemporaryBeside(settingsFileName)) world.boxes->ShowMessage(errorCaption, folderLockedText);
    }
}

void LauncherCore::BuildSettingsLayout()
{
    Settings settings;
    LoadSettings(settings);
    layout = LauncherLayout::settings;
    screen.ShowSettingsLayout(settings);
}

void LauncherCore::OnControl(int id)
{
    switch (layout) {
    case LauncherLayout::main: OnMainControl(id); break;
    case LauncherLayout::settings: OnSettingsControl(id); break;
    case LauncherLayout::none: break;
    }
}

void LauncherCore::Quit()
{
    screen.CloseWindow();
    world.end();
}

void LauncherCore::OnMainControl(int id)
{
    switch (id) {
    case mainClose: Quit(); break;
    case mainUpdates:
        // A new program comes with a new version: the panel shows it once the layout is new.
        if (world.runUpdater()) BuildMainLayout();
        break;
    case mainStart:
        // Whether or not the game could be started, the launcher ends at once and silently;
        // the window goes with the process.
        world.startGame();
        world.end();
        break;
    case mainOptions: BuildSettingsLayout(); break;
    case mainVisit: world.boxes->ShowMessage(visitCaption, visitText); break;
    default: break;
    }
}

void LauncherCore::OnSettingsControl(int id)
{
    switch (id) {
    case settingsClose: Quit(); break;
    case settingsRestore:
        if (world.boxes->AskYesNo(confirmCaption, restoreQuestion)) {
            screen.ShowDefaultLists();
            DeleteSettingsFile();
        }
        break;
    case settingsSave:
        if (world.boxes->AskYesNo(confirmCaption, saveQuestion)) SaveSettings(screen.SettingsShown());
        break;
    case settingsBack: BuildMainLayout(); break;
    case settingsVisit: world.boxes->ShowMessage(visitCaption, visitText); break;
    default: break;
    }
}

void StartNetwork(MessageBoxes& boxes, const std::function<int32_t()>& networkStart)
{
    if (!networkStart()) boxes.ShowMessage(errorCaption, networkFailureText);
}

void EndLauncher(const std::function<void()>& networkStop)
{
    fileCloseAll();
    if (networkStop)
        networkStop();
    else
        ::networkStop();
}

int32_t ListSelection(int32_t index, int count)
{
    return index >= 0 && index < count ? index : -1;
}
