// The updater's progress window: what it shows, its "Abbrechen" button, and that waiting
// keeps the other windows from taking clicks and keys.
#include "launcher/qt/progress_window.h"

#include "launcher/update_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class ProgressWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsBytesWithCaption();
    void statusLinesBeforeTheBytes();
    void hideWithoutShowDoesNothing();
    void cancelButtonEndsTheWait();
    void otherWindowsTakeNoInputWhileWaiting();
};

void ProgressWindowTest::showsBytesWithCaption()
{
    QWidget parent;
    ProgressWindow progress(&parent);
    QVERIFY(!progress.Dialog());
    progress.Show("KROM", 0);
    progress.Show("KROM", 123456);
    QDialog* dialog = progress.Dialog();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("KRM Updater"));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    QCOMPARE(dialog->findChild<QLabel*>()->text(), QString("Lade KROM...\n123456 Bytes empfangen"));
    QCOMPARE(dialog->findChild<QPushButton*>("cancelButton")->text(), QString("Abbrechen"));
    QVERIFY(!progress.Wait(1));
    progress.Hide();
    QVERIFY(!dialog->isVisible());
}

// While connecting the same window shows a status line; a download then shows its bytes in it.
void ProgressWindowTest::statusLinesBeforeTheBytes()
{
    ProgressWindow progress(nullptr);
    QVERIFY(!progress.Visible());
    progress.ShowStatus(connectingText);
    QDialog* dialog = progress.Dialog();
    QVERIFY(dialog && dialog->isVisible() && progress.Visible());
    QCOMPARE(dialog->windowTitle(), QString("KRM Updater"));
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    auto* label = dialog->findChild<QLabel*>();
    QCOMPARE(label->text(), QString("Verbinde mit dem Update-Server..."));
    progress.ShowStatus(openingFolderText);
    QCOMPARE(label->text(), QString::fromUtf8("\u00D6ffne den Update-Ordner..."));
    progress.Show("Version.txt", 3);
    QCOMPARE(progress.Dialog(), dialog);
    QCOMPARE(label->text(), QString("Lade Version.txt...\n3 Bytes empfangen"));
    progress.Hide();
    QVERIFY(!progress.Visible());
}

void ProgressWindowTest::hideWithoutShowDoesNothing()
{
    ProgressWindow progress(nullptr);
    progress.Hide();
    QVERIFY(!progress.Dialog());
    QVERIFY(!progress.Wait(1));
}

// The wait ends as soon as the button is pressed, and stays cancelled afterwards.
void ProgressWindowTest::cancelButtonEndsTheWait()
{
    ProgressWindow progress(nullptr);
    progress.Show("KROM", 10);
    auto* cancel = progress.Dialog()->findChild<QPushButton*>("cancelButton");
    QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
    QVERIFY(progress.Wait(60 * 60 * 1000));
    QVERIFY(progress.Wait(60 * 60 * 1000));
}

// Before the window shows and while it shows, a click or a key on another window is dropped.
void ProgressWindowTest::otherWindowsTakeNoInputWhileWaiting()
{
    QWidget other;
    auto* button = new QPushButton("other", &other);
    auto* edit = new QLineEdit(&other);
    edit->move(0, 40);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });

    for (bool shown : {false, true}) {
        ProgressWindow progress(&other);
        if (shown) progress.Show("KROM", 1);
        QTimer::singleShot(0, [&] {
            QTest::mouseClick(button, Qt::LeftButton);
            edit->setFocus();
            QTest::keyClicks(edit, "abc");
        });
        QVERIFY(!progress.Wait(200));
        QCOMPARE(clicks, 0);
        QCOMPARE(edit->text(), QString());
    }
    // Once the wait is over, input reaches the window again.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

QTEST_MAIN(ProgressWindowTest)
#include "progress_window_test.moc"
