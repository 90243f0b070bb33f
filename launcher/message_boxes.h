#pragma once
// The launcher's modal message boxes, behind one interface so tests can answer them. Captions
// and texts are Windows-1252, as the system stores them; each front end converts them for the
// screen. The boxes are modal over the launcher's window as it is when they are shown.
#include <string>

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with an OK button; returns when it is closed.
    virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
    // A box with Yes and No buttons ("Ja" and "Nein" on a German desktop); true for Yes.
    virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
};
