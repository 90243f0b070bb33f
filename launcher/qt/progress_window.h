#pragma once
// The updater's progress window on Qt: a small application-modal "KRM Updater" dialog with what
// the updater is doing (connecting, or the bytes received so far) and an "Abbrechen" button. While the updater waits, the event loop
// keeps running so every window repaints, but clicks and keys reach only this dialog.
#include "launcher/update_progress.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class QEventLoop;
class QLabel;
class QWidget;

class ProgressWindow : public QObject, public UpdateProgress {
    Q_OBJECT
public:
    // The dialog is placed over `parent`, which may be null.
    explicit ProgressWindow(QWidget* parent);
    ~ProgressWindow() override;

    void Show(const std::string& fileName, int64_t bytesReceived) override;
    void ShowStatus(const std::string& text) override;
    bool Visible() const override;
    bool Wait(int milliseconds) override;
    void Hide() override;

    // The dialog, once Show made it; for tests.
    QDialog* Dialog() const { return dialog; }

protected:
    // While waiting, drops user input meant for anything but the dialog, also before it is shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the dialog on first use, sets its text (Windows-1252) and shows it.
    void ShowText(const std::string& text);
    void Cancel();

    QPointer<QWidget> parent;
    QEventLoop* waiting = nullptr;
    QPointer<QDialog> dialog;
    QLabel* label = nullptr;
    bool cancelled = false;
};
