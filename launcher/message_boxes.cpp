/*
 * Shows the launcher's modal boxes on QMessageBox, without an icon. Caption and text are converted
 * from Windows-1252 to a QString first, and each box runs modally over the given parent.
 */
#include "launcher/message_boxes.h"

#include "common/cp1252.h"

#include <QMessageBox>
#include <QString>

namespace {
QString Shown(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}
}

void QtMessageBoxes::ShowMessage(QWidget* parent, const std::string& caption, const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, Shown(caption), Shown(text), QMessageBox::Ok, parent);
    box.exec();
}

bool QtMessageBoxes::AskYesNo(QWidget* parent, const std::string& caption, const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, Shown(caption), Shown(text),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Any answer but Yes, including closing the box, counts as No.
    return box.exec() == QMessageBox::Yes;
}
