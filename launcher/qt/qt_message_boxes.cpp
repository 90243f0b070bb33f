#include "launcher/qt/qt_message_boxes.h"

#include "common/cp1252.h"

#include <QMessageBox>
#include <QString>

namespace {
QString Shown(const std::string& text)
{
    return QString::fromStdString(Cp1252ToUtf8(text));
}

// A box without icon whose text is shown as it is, never read as markup.
void Prepare(QMessageBox& box, const std::string& caption, const std::string& text)
{
    box.setIcon(QMessageBox::NoIcon);
    box.setWindowTitle(Shown(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(Shown(text));
}
}

void QtMessageBoxes::ShowMessage(const std::string& caption, const std::string& text)
{
    QMessageBox box(Owner());
    Prepare(box, caption, text);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

bool QtMessageBoxes::AskYesNo(const std::string& caption, const std::string& text)
{
    QMessageBox box(Owner());
    Prepare(box, caption, text);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Enter answers Yes, the first button; Escape or closing the box answers No.
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
