#pragma once
// The real boxes on Win32: MessageBoxW, modal over the window that `owner` names when a box is
// shown (over every window of the launcher when it names none). The buttons say "OK", "Ja" and
// "Nein" whatever the language of the system.
#include "launcher/message_boxes.h"

#include <windows.h>

#include <functional>

class Win32MessageBoxes : public MessageBoxes {
public:
    explicit Win32MessageBoxes(std::function<HWND()> owner = {}) : owner(std::move(owner)) {}
    void ShowMessage(const std::string& caption, const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;

private:
    int Show(const std::string& caption, const std::string& text, UINT buttons);
    std::function<HWND()> owner;
};
