#include "launcher/win32/win32_message_boxes.h"

#include "launcher/win32/wide_text.h"

namespace {
thread_local HHOOK boxHook = nullptr;

// Names the buttons of a message box in German as it is shown: the system names them in its
// own language.
LRESULT CALLBACK NameButtons(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        auto* window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        // Only a box (a dialog) is renamed, never the launcher's window, whose id 1 is a button.
        if (GetClassNameW(window, className, 16) > 0 && lstrcmpW(className, L"#32770") == 0) {
            SetDlgItemTextW(window, IDOK, L"OK");
            SetDlgItemTextW(window, IDYES, L"Ja");
            SetDlgItemTextW(window, IDNO, L"Nein");
        }
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}
}

int Win32MessageBoxes::Show(const std::string& caption, const std::string& text, UINT buttons)
{
    HWND over = owner ? owner() : nullptr;
    // Without a window to be modal over, the box is modal over all of the launcher's windows.
    const UINT modality = over != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
    boxHook = SetWindowsHookExW(WH_CBT, NameButtons, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(over, WideLines(text).c_str(), Wide(caption).c_str(),
                                   buttons | modality | MB_SETFOREGROUND);
    if (boxHook != nullptr) UnhookWindowsHookEx(boxHook);
    boxHook = nullptr;
    return answer;
}

void Win32MessageBoxes::ShowMessage(const std::string& caption, const std::string& text)
{
    Show(caption, text, MB_OK);
}

bool Win32MessageBoxes::AskYesNo(const std::string& caption, const std::string& text)
{
    // Enter answers Yes, the first button.
    return Show(caption, text, MB_YESNO | MB_DEFBUTTON1) == IDYES;
}
