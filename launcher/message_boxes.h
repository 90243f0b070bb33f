#pragma once
// The launcher's modal message boxes, behind one interface so tests can answer them.
// Captions and texts are Windows-1252, as the system stores them; they become UTF-8 only here.
#include <string>

class QWidget;

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A box with an OK button; returns when it is closed.
    virtual void ShowMessage(QWidget* parent, const std::string& caption, const std::string& text) = 0;
    // A box with Yes and No buttons; true for Yes.
    virtual bool AskYesNo(QWidget* parent, const std::string& caption, const std::string& text) = 0;
};

// The real boxes, on QMessageBox.
class QtMessageBoxes : public MessageBoxes {
public:
    void ShowMessage(QWidget* parent, const std::string& caption, const std::string& text) override;
    bool AskYesNo(QWidget* parent, const std::string& caption, const std::string& text) override;
};
