// The real message boxes on the offscreen platform, as a German user sees them: caption and
// text from Windows-1252, OK alone or Yes and No in the user's language, and the answers.
#include "launcher/qt/qt_message_boxes.h"
#include "launcher/qt/qt_translations.h"
#include "open_box.h"

#include <QtTest>

#include <optional>

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void message_data();
    void message();
    void question_data();
    void question();
    void boxesAreModalOverTheWindow();
};

// Registering std::string lets the data tables use it as a column type and QFETCH read it back.
Q_DECLARE_METATYPE(std::string)

namespace {
// The texts the launcher shows, byte for byte as the system keeps them.
void AddTexts()
{
    // message() and question() share these rows. The caption and text go in as raw bytes, and the
    // shown columns are what the box must display.
    QTest::addColumn<std::string>("caption");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("shownCaption");
    QTest::addColumn<QString>("shownText");
    QTest::newRow("restore") << std::string("Sicher?")
                             << std::string("Wollen Sie die Standardeinstellungen wirklich\nwiederherstellen?")
                             << "Sicher?"
                             << "Wollen Sie die Standardeinstellungen wirklich\nwiederherstellen?";
    // The literal is split after the escape because a hex escape would otherwise swallow the
    // following "e" as a further hex digit.
    QTest::newRow("Windows-1252") << std::string("Gr\xF6\xDF"
                                                 "e \x80")
                                  << std::string("Aufl\xF6sung \x84"
                                                 "gut\x93 f\xFCr Spieler")
                                  << QString::fromUtf8("Größe €")
                                  << QString::fromUtf8("Auflösung „gut“ für Spieler");
    // Tags and ampersands stay literal because the box's text format must be plain text.
    QTest::newRow("markup is text") << std::string("<b>Fehler</b>") << std::string("a <i>b</i> & c")
                                    << "<b>Fehler</b>"
                                    << "a <i>b</i> & c";
}
}

void MessageBoxesTest::message_data()
{
    AddTexts();
}

void MessageBoxesTest::message()
{
    QFETCH(std::string, caption);
    QFETCH(std::string, text);
    QFETCH(QString, shownCaption);
    QFETCH(QString, shownText);
    std::optional<SeenBox> seen;
    // The callback records what the box shows and then answers it with Return.
    WhenBoxOpens([&](QMessageBox& box) {
        seen = Seen(box);
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QtMessageBoxes boxes;
    boxes.ShowMessage(caption, text);
    QVERIFY(seen.has_value());
    QCOMPARE(seen->caption, shownCaption);
    QCOMPARE(seen->text, shownText);
    QCOMPARE(seen->textFormat, Qt::PlainText);
    QCOMPARE(seen->icon, QMessageBox::NoIcon);
    QCOMPARE(seen->buttons, QStringList{"OK"});
    QCOMPARE(seen->defaultButton, QString("OK"));

    // Escape closes it as well.
    WhenBoxOpens([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    boxes.ShowMessage(caption, text);
}

void MessageBoxesTest::question_data()
{
    AddTexts();
}

void MessageBoxesTest::question()
{
    QFETCH(std::string, caption);
    QFETCH(std::string, text);
    QFETCH(QString, shownCaption);
    QFETCH(QString, shownText);
    QtMessageBoxes boxes;
    std::optional<SeenBox> seen;
    WhenBoxOpens([&](QMessageBox& box) {
        seen = Seen(box);
        box.button(QMessageBox::Yes)->click();
    });
    QVERIFY(boxes.AskYesNo(caption, text));
    QVERIFY(seen.has_value());
    QCOMPARE(seen->caption, shownCaption);
    QCOMPARE(seen->text, shownText);
    QCOMPARE(seen->textFormat, Qt::PlainText);
    QCOMPARE(seen->icon, QMessageBox::NoIcon);
    // The button labels come from the German desktop and the Qt translations set up in main. Yes
    // is the default button and No is the escape button.
    QCOMPARE(seen->buttons, (QStringList{"Ja", "Nein"}));
    QCOMPARE(seen->defaultButton, QString("Ja"));
    QCOMPARE(seen->escapeButton, QString("Nein"));

    // How each way of answering comes back.
    const struct {
        const char* how;
        std::function<void(QMessageBox&)> answer;
        bool yes;
    } answers[] = {
        {"No clicked", [](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, false},
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, true},
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"closed by the system", [](QMessageBox& box) { box.close(); }, false},
    };
    for (const auto& a : answers) {
        WhenBoxOpens(a.answer);
        QVERIFY2(boxes.AskYesNo(caption, text) == a.yes, a.how);
    }
}

void MessageBoxesTest::boxesAreModalOverTheWindow()
{
    QWidget window;
    window.show();
    QWidget* parent = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    WhenBoxOpens([&](QMessageBox& box) {
        parent = box.parentWidget();
        modality = box.windowModality();
        box.button(QMessageBox::No)->click();
    });
    // The function passed here gives the window that each box is opened over.
    QtMessageBoxes boxes([&window] { return &window; });
    QVERIFY(!boxes.AskYesNo("Sicher?", "?"));
    QCOMPARE(parent, &window);
    // Any modality other than NonModal is accepted.
    QVERIFY(modality != Qt::NonModal);
}

int main(int argc, char* argv[])
{
    // The German desktop is set up before the application is created. setenv with 0 keeps a
    // platform the caller has already chosen, so offscreen is only the fallback.
    UseGermanDesktop();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    // Translations are installed on the application that now exists, before any box is opened.
    InstallQtTranslations(application);
    MessageBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "message_boxes_test.moc"
