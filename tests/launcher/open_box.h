#pragma once
// The real message boxes as a test meets them: waits in the event loop for the modal box,
// notes what it shows, and answers it with a key or a button.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <functional>

struct SeenBox {
    QString caption;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;    // their texts, sorted, without the "&" of a shortcut
    QString defaultButton;  // the button Enter presses
    QString escapeButton;   // the button Escape presses
};

inline QString ButtonText(const QAbstractButton* button)
{
    return button == nullptr ? QString() : button->text().remove('&');
}

inline SeenBox Seen(QMessageBox& box)
{
    SeenBox seen{box.windowTitle(), box.text(), box.textFormat(), box.icon(), {}, {}, {}};
    // Their order on screen is the desktop's convention.
    for (QAbstractButton* button : box.buttons()) seen.buttons.append(ButtonText(button));
    seen.buttons.sort();
    seen.defaultButton = ButtonText(box.defaultButton());
    seen.escapeButton = ButtonText(box.escapeButton());
    return seen;
}

// Calls `answer` with the next modal message box once it is open, from the event loop that
// the box runs; `answer` must close the box.
inline void WhenBoxOpens(std::function<void(QMessageBox&)> answer)
{
    QTimer::singleShot(10, [answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            WhenBoxOpens(answer);
        else
            answer(*box);
    });
}

// Qt reads the user's language from these, as on a German desktop; no system locale of the C
// library is needed for it.
inline void UseGermanDesktop()
{
    ::setenv("LANG", "de_DE.UTF-8", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANGUAGE");
}
