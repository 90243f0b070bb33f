#pragma once
// The launcher program on Win32 from start to end: start-up, window 0 with the layout the core
// asks for, the event loop and the end path. The program's main runs it with no overrides;
// tests hand in their own parts of the world.
#include "launcher/launcher_core.h"
#include "launcher/win32/frame_window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Win32Launcher;

// Parts of the world that a run may be given instead of the real ones; an empty member means
// the real one.
struct Win32Overrides {
    MessageBoxes* boxes = nullptr;
    std::function<bool()> startGame;
    std::function<bool(HWND owner)> runUpdater;
    std::function<int32_t()> networkStart;
    std::function<void()> networkStop;
    std::string updateHost;  // empty: the update server this build was made for
    // Called once the first main layout is shown, right before the event loop runs.
    std::function<void(Win32Launcher&)> shown;
};

class Win32Launcher : private LauncherScreen {
public:
    explicit Win32Launcher(LauncherWorld world);

    void BuildMainLayout() { core.BuildMainLayout(); }
    LauncherLayout CurrentLayout() const { return core.CurrentLayout(); }
    // Window 0 as it is now.
    FrameWindow* Window() const { return window.get(); }
    // Handles window events until a button ends the launcher.
    void RunEventLoop();

private:
    void ShowMainLayout(const std::string& panelText) override;
    void ShowSettingsLayout(const Settings& settings) override;
    void ShowDefaultLists() override;
    Settings SettingsShown() const override;
    void CloseWindow() override;

    // A new, hidden window 0; the one before goes once the event that replaced it is handled.
    FrameWindow& NewWindow();
    void AddButtonsStripsAndLogo(std::span<const ButtonPlan> buttons);
    void SelectLists(const std::array<int32_t, settingsListCount>& indices);

    std::unique_ptr<FrameWindow> window;
    std::vector<std::unique_ptr<FrameWindow>> replaced;
    LauncherCore core;
};

// Tab and Shift+Tab move the keyboard between the controls of `window` that take it (the
// settings' lists and name field), as in a dialog. True when `message` was such a key and the
// focus moved.
bool MoveFocusOnTab(HWND window, const MSG& message);

// Runs the launcher and returns its exit code.
int RunWin32Launcher(const Win32Overrides& overrides = {});
