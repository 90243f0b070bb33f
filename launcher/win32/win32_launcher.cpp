/*
 * Runs the launcher core on Win32. Win32Launcher builds each layout in a fresh FrameWindow, passes
 * every button click to the core by id, and reads and writes the settings controls.
 * RunWin32Launcher sets up the world the core acts through (message boxes, network start, game
 * start, updater and quit), using any override it is given. It then runs the message loop until
 * the core posts a quit, destroys the launcher and ends networking.
 */
#include "launcher/win32/win32_launcher.h"

#include "launcher/game_program.h"
#include "launcher/update_check.h"
#include "launcher/update_host.h"
#include "launcher/update_public_key.h"
#include "launcher/win32/progress_window.h"
#include "launcher/win32/wide_text.h"
#include "launcher/win32/win32_message_boxes.h"
#include "transfer/ftp.h"

Win32Launcher::Win32Launcher(LauncherWorld world) : core(*this, std::move(world)) {}

FrameWindow& Win32Launcher::NewWindow()
{
    // The old window may be the one whose click got us here: it is hidden now and destroyed
    // once that click has been handled.
    if (window) {
        ShowWindow(window->Handle(), SW_HIDE);
        // Moving the old window into `replaced` keeps it alive until RunEventLoop clears the list
        // after the current message.
        replaced.push_back(std::move(window));
    }
    // Every button of the new window reports its click to the core.
    window = std::make_unique<FrameWindow>([this](int id) { core.OnControl(id); });
    return *window;
}

void Win32Launcher::AddButtonsStripsAndLogo(std::span<const ButtonPlan> buttons)
{
    for (const ButtonPlan& button : buttons) window->AddImageButton(button.id, button.bitmap, button.place);
    // The decorations are the same in each layout.
    for (const PicturePlan& picture : decorations) window->AddPicture(picture.bitmap, picture.place);
}

void Win32Launcher::ShowMainLayout(const std::string& panelText)
{
    NewWindow();
    AddButtonsStripsAndLogo(mainButtons);
    window->AddText(panelText, panelPlace, true);
    window->Show();
}

void Win32Launcher::ShowSettingsLayout(const Settings& settings)
{
    NewWindow();
    AddButtonsStripsAndLogo(settingsButtons);
    window->AddEditField(nameField, defaultPlayerName, nameFieldPlace);
    for (const ListPlan& list : settingsLists) window->AddList(list);
    for (const LabelPlan& label : settingsLabels) window->AddText(label.text, label.place, false);
    SelectLists(settings.listIndex);
    // The name is set after the field exists; it is taken from Windows-1252 through Wide.
    SetWindowTextW(window->Control(nameField), Wide(settings.playerName).c_str());
    window->Show();
}

void Win32Launcher::SelectLists(const std::array<int32_t, settingsListCount>& indices)
{
    for (int i = 0; i < settingsListCount; ++i) {
        HWND list = window->Control(settingsLists[i].id);
        const int count = static_cast<int>(settingsLists[i].entries.size());
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(ListSelection(indices[i], count)), 0);
    }
}

void Win32Launcher::ShowDefaultLists()
{
    SelectLists(defaultListIndex);
}

Settings Win32Launcher::SettingsShown() const
{
    Settings settings;
    for (int i = 0; i < settingsListCount; ++i) {
        // CB_ERR, -1, when nothing is selected.
        settings.listIndex[i] =
            static_cast<int32_t>(SendMessageW(window->Control(settingsLists[i].id), CB_GETCURSEL, 0, 0));
    }
    HWND name = window->Control(nameField);
    // The extra unit holds the terminating null that GetWindowTextW writes. The resize then keeps
    // only the characters copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(name)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(name, text.data(), static_cast<int>(text.size()))));
    // Characters outside Windows-1252 come back as "?".
    settings.playerName = Narrow(text);
    return settings;
}

void Win32Launcher::CloseWindow()
{
    window->CloseForGood();
}

void Win32Launcher::RunEventLoop()
{
    // No dialog key handling (IsDialogMessage): it would turn Enter and Escape into the ids 1
    // and 2, the close and the second button of either layout. Tab alone is handled here.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab is taken before dispatch, so the control that has focus never sees it.
        if (MoveFocusOnTab(window->Handle(), message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        // Old windows are destroyed only after the message that replaced them has been handled.
        replaced.clear();
    }
}

bool MoveFocusOnTab(HWND window, const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB) return false;
    // Only keys aimed at the frame or one of its children move the focus.
    if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
    const HWND focus = GetFocus();
    // With Shift held the search goes backwards. When focus is outside the window, the search
    // starts from null, so the first or last tab stop is chosen.
    const HWND next = GetNextDlgTabItem(window, IsChild(window, focus) ? focus : nullptr, GetKeyState(VK_SHIFT) < 0);
    // With nowhere to move, the key goes on to normal dispatch.
    if (next == nullptr || next == focus) return false;
    SetFocus(next);
    return true;
}

int RunWin32Launcher(const Win32Overrides& overrides)
{
    // `running` is null outside the launcher's lifetime, so boxes opened then have no owner
    // window.
    Win32Launcher* running = nullptr;
    // The real boxes are modal over the window of the layout shown when they open.
    Win32MessageBoxes realBoxes([&running]() -> HWND {
        return running != nullptr && running->Window() != nullptr ? running->Window()->Handle() : nullptr;
    });
    MessageBoxes& boxes = overrides.boxes != nullptr ? *overrides.boxes : realBoxes;
    StartNetwork(boxes, overrides.networkStart ? overrides.networkStart : networkStart);

    UpdaterState updater;
    auto runUpdater = overrides.runUpdater;
    // The default updater makes a new progress window over the given owner for each check. The
    // updater state is shared across checks.
    if (!runUpdater) {
        runUpdater = [&](HWND owner) {
            Win32ProgressWindow progress(owner);
            UpdaterDependencies dependencies;
            dependencies.host = overrides.updateHost.empty() ? UpdateHost() : overrides.updateHost;
            // The built-in mirrors are used only with the built-in host. A list that can't be read
            // is passed on as an empty list plus the flag.
            if (overrides.updateHost.empty()) {
                const auto mirrors = BuiltInUpdateLocations();
                dependencies.mirrors = mirrors.value_or(std::vector<UpdateLocation>{});
                dependencies.mirrorsUnreadable = !mirrors;
            }
            dependencies.boxes = &boxes;
            dependencies.progress = &progress;
            dependencies.publicKey = builtInUpdatePublicKey;
            return RunUpdateCheck(updater, dependencies) == UpdateResult::replaced;
        };
    }
    LauncherWorld world;
    world.boxes = &boxes;
    world.startGame = overrides.startGame ? overrides.startGame : StartGameProgram;
    // The owner is the window of the layout shown when the updater starts.
    world.runUpdater = [&] { return runUpdater(running->Window()->Handle()); };
    world.end = [] { PostQuitMessage(0); };
    {
        // The inner scope destroys the launcher and its windows before EndLauncher runs.
        Win32Launcher launcher(world);
        running = &launcher;
        launcher.BuildMainLayout();
        if (overrides.shown) overrides.shown(launcher);
        launcher.RunEventLoop();
        running = nullptr;
    }

    EndLauncher(overrides.networkStop);
    return 0;
}
