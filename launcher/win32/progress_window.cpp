/*
 * Shows the updater's progress in a small window, made on the first Show or ShowStatus and centred
 * over the owner, or over the screen when there is none. Wait runs every message of the thread
 * until its time is up or the user cancels, and disables the owner on its first call; Hide and the
 * destructor enable it again. The cancel button, Escape, Enter on the button and the window's
 * close all set `cancelled`. Procedure finds the object for this through the pointer stored at
 * WM_NCCREATE. Once `cancelled` is set it stays set, so each later Wait returns true at once.
 */
#include "launcher/win32/progress_window.h"

#include "launcher/update_check.h"
#include "launcher/win32/control_font.h"
#include "launcher/win32/wide_text.h"

#include <chrono>

namespace {
constexpr const wchar_t* progressClassName = L"KromUpdaterProgress";
constexpr int windowWidth = 300;
constexpr int windowHeight = 130;
}

Win32ProgressWindow::Win32ProgressWindow(HWND owner) : owner(owner) {}

Win32ProgressWindow::~Win32ProgressWindow()
{
    // The owner is enabled again before the window is destroyed, so the owner can take input once
    // this window is gone.
    ReleaseOwner();
    if (window != nullptr) DestroyWindow(window);
}

void Win32ProgressWindow::Show(const std::string& fileName, int64_t bytesReceived)
{
    ShowText(ProgressText(fileName, bytesReceived));
}

void Win32ProgressWindow::ShowStatus(const std::string& text)
{
    ShowText(text);
}

bool Win32ProgressWindow::Visible() const
{
    return window != nullptr && IsWindowVisible(window);
}

void Win32ProgressWindow::ShowText(const std::string& text)
{
    if (window == nullptr) {
        // The class is registered once per process; failure is not retried.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &Win32ProgressWindow::Procedure;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            windowClass.lpszClassName = progressClassName;
            return RegisterClassExW(&windowClass) != 0;
        }();
        (void)registered;
        // Example: with an owner from 100 to 700 across, left is (100 + 700 - 300) / 2 = 250.
        RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner != nullptr) GetWindowRect(owner, &over);
        const int left = (over.left + over.right - windowWidth) / 2;
        const int top = (over.top + over.bottom - windowHeight) / 2;
        window = CreateWindowExW(WS_EX_DLGMODALFRAME, progressClassName, Wide(updaterCaption).c_str(),
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, left, top, windowWidth, windowHeight, owner,
                                 nullptr, GetModuleHandleW(nullptr), this);
        // When creation fails, `window` stays null, so the next call tries again.
        if (window == nullptr) return;
        const WPARAM font = reinterpret_cast<WPARAM>(ControlFont());
        RECT client;
        GetClientRect(window, &client);
        // The label is inset 12 pixels on both sides.
        label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 12, 10,
                                client.right - 24, 40, window, nullptr, GetModuleHandleW(nullptr), nullptr);
        // The IDCANCEL id lets IsDialogMessageW map Escape to this button. BS_DEFPUSHBUTTON makes
        // Enter press it.
        HWND cancel = CreateWindowExW(0, L"BUTTON", Wide(cancelButtonText).c_str(),
                                      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, (client.right - 90) / 2,
                                      client.bottom - 36, 90, 26, window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)),
                                      GetModuleHandleW(nullptr), nullptr);
        SendMessageW(label, WM_SETFONT, font, FALSE);
        SendMessageW(cancel, WM_SETFONT, font, FALSE);
        SetFocus(cancel);
    }
    // WideLines gives "\r\n" breaks, so multi-line status text shows on separate lines.
    SetWindowTextW(label, WideLines(text).c_str());
    if (!IsWindowVisible(window)) ShowWindow(window, SW_SHOW);
}

bool Win32ProgressWindow::Wait(int milliseconds)
{
    if (cancelled) return true;
    // The launcher's window takes no input from the first wait until the window goes; it still
    // paints. Boxes shown after Hide take their clicks as usual.
    if (owner != nullptr && !ownerDisabled) {
        EnableWindow(owner, FALSE);
        ownerDisabled = true;
    }
    // The deadline is on the steady clock, so changes to the system time do not shorten or
    // lengthen the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        MSG message;
        // Every queued message of the thread is handled, including the launcher's paints, so all
        // windows keep drawing.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // Not ours to take: the launcher's loop ends on it. The check ends as cancelled.
                PostQuitMessage(static_cast<int>(message.wParam));
                cancelled = true;
                return true;
            }
            // Keys in the window work as in a dialog: Escape, or Enter on the button, press
            // "Abbrechen".
            if (window != nullptr && IsDialogMessageW(window, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // A cancel handled during dispatch ends the wait at once, ahead of the deadline.
        if (cancelled) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        // Running out of time returns false, meaning not cancelled.
        if (left.count() <= 0) return false;
        // The thread sleeps until new input arrives or the remaining time passes; then the loop
        // checks again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
}

void Win32ProgressWindow::ReleaseOwner()
{
    // The owner is enabled only if this object disabled it, so a window disabled by others stays
    // that way.
    if (ownerDisabled) EnableWindow(owner, TRUE);
    ownerDisabled = false;
}

void Win32ProgressWindow::Hide()
{
    ReleaseOwner();
    if (window != nullptr) ShowWindow(window, SW_HIDE);
}

LRESULT CALLBACK Win32ProgressWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<Win32ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        // Both a click and Escape reach this case through IDCANCEL.
        if (LOWORD(wParam) == IDCANCEL && self != nullptr) self->cancelled = true;
        return 0;
    case WM_CLOSE:
        // The window's close button means "Abbrechen" too.
        if (self != nullptr) self->cancelled = true;
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
