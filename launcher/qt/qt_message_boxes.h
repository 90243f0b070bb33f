#pragma once
// The real boxes on Qt, on QMessageBox, modal over the window that `owner` names when a box
// is shown (none when it is empty or names none).
#include "launcher/message_boxes.h"

#include <functional>

class QWidget;

class QtMessageBoxes : public MessageBoxes {
public:
    explicit QtMessageBoxes(std::function<QWidget*()> owner = {}) : owner(std::move(owner)) {}
    void ShowMessage(const std::string& caption, const std::string& text) override;
    bool AskYesNo(const std::string& caption, const std::string& text) override;

private:
    QWidget* Owner() const { return owner ? owner() : nullptr; }
    std::function<QWidget*()> owner;
};
