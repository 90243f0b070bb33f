#pragma once
// The updater's progress window on Win32: a small "KRM Updater" window over the launcher with
// what the updater is doing and an "Abbrechen" button. While the updater waits, every window
// goes on painting but the launcher's window is disabled, so clicks and keys reach only this
// one.
#include "launcher/update_progress.h"

#include <windows.h>

class Win32ProgressWindow : public UpdateProgress {
public:
    // The window is placed over `owner`, which may be null.
    explicit Win32ProgressWindow(HWND owner);
    ~Win32ProgressWindow() override;
    Win32ProgressWindow(const Win32ProgressWindow&) = delete;
    Win32ProgressWindow& operator=(const Win32ProgressWindow&) = delete;

    void Show(const std::string& fileName, int64_t bytesReceived) override;
    void ShowStatus(const std::string& text) override;
    bool Visible() const override;
    bool Wait(int milliseconds) override;
    void Hide() override;

    // The window, once shown; for tests.
    HWND Handle() const { return window; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Makes the window on first use, sets its text (Windows-1252) and shows it.
    void ShowText(const std::string& text);
    // The launcher's window takes input again.
    void ReleaseOwner();

    HWND owner = nullptr;
    HWND window = nullptr;
    HWND label = nullptr;
    bool ownerDisabled = false;
    bool cancelled = false;
};
