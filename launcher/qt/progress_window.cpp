/*
 * Runs the updater's progress dialog and its waits. The first Show or ShowStatus makes the dialog;
 * later calls only change its label. Wait runs a nested event loop for the given time, with an
 * application-wide filter that lets input reach only the dialog. It returns whether Cancel came,
 * from the button, Escape or the close button. Once cancelled it stays so, and every later Wait
 * returns true at once.
 */
#include "launcher/qt/progress_window.h"

#include "common/cp1252.h"
#include "launcher/update_check.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The event types counted as user input; paint, timer and other events still flow during a wait.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
}

ProgressWindow::ProgressWindow(QWidget* parent) : parent(parent) {}

ProgressWindow::~ProgressWindow()
{
    delete dialog;
}

void ProgressWindow::Show(const std::string& fileName, int64_t bytesReceived)
{
    ShowText(ProgressText(fileName, bytesReceived));
}

void ProgressWindow::ShowStatus(const std::string& text)
{
    ShowText(text);
}

bool ProgressWindow::Visible() const
{
    return dialog && dialog->isVisible();
}

void ProgressWindow::ShowText(const std::string& text)
{
    if (!dialog) {
        dialog = new QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog->setWindowTitle(updaterCaption);
        // Application modal, so the launcher window takes no input even between waits.
        dialog->setWindowModality(Qt::ApplicationModal);
        label = new QLabel(dialog);
        label->setMinimumWidth(260);
        auto* cancel = new QPushButton(cancelButtonText, dialog);
        cancel->setObjectName("cancelButton");
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(label);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        connect(cancel, &QPushButton::clicked, this, &ProgressWindow::Cancel);
        // Escape and the window's close button mean the same as "Abbrechen".
        connect(dialog, &QDialog::rejected, this, &ProgressWindow::Cancel);
    }
    label->setText(QString::fromStdString(Cp1252ToUtf8(text)));
    if (!dialog->isVisible()) dialog->show();
}

bool ProgressWindow::Wait(int milliseconds)
{
    // A cancel is final: no new loop starts after it.
    if (cancelled) return true;
    // Input is held back only while waiting here: the boxes shown afterwards take their clicks.
    qApp->installEventFilter(this);
    QEventLoop loop;
    // Cancel reaches the loop through waiting; it is cleared afterwards, so a cancel outside a
    // wait only sets the flag.
    waiting = &loop;
    // The timer ends the loop after the time unless Cancel quits it first; tied to the loop, it
    // goes with it.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    waiting = nullptr;
    qApp->removeEventFilter(this);
    return cancelled;
}

void ProgressWindow::Cancel()
{
    cancelled = true;
    if (waiting) waiting->quit();
}

void ProgressWindow::Hide()
{
    if (dialog) dialog->hide();
}

bool ProgressWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsUserInput(event->type())) return false;
    // Input for the dialog and its button passes; everything else is swallowed, as under a
    // modal box.
    auto* widget = qobject_cast<QWidget*>(watched);
    // Windows pass input on to their widgets, which are judged here.
    if (!widget) return false;
    // A click on the launcher's buttons is swallowed; one on the cancel button passes, since the
    // dialog is its ancestor. Before the dialog exists, all input is swallowed.
    return !(dialog && (widget == dialog || dialog->isAncestorOf(widget)));
}
