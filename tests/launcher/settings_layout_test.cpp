// The settings layout: its controls by id and place, the values from "Data.krm", and the
// "Standard" and "Speichern" buttons behind their questions.
#include "common/cp1252.h"
#include "launcher_under_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include "launcher/qt/image_button.h"
#include <QtTest>

#include <filesystem>

namespace fs = std::filesystem;

// Each slot builds its own LauncherUnderTest. Each slot whose name ends in _data gives rows to the
// slot of the same name without it, which reads them with QFETCH.
class SettingsLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void buttons();
    void lists_data();
    void lists();
    void labels();
    void firstStart();
    void loading_data();
    void loading();
    void restoreDefaults();
    void save();
    void closeAndVisit();
};

namespace {
// Opens the settings from a fresh main layout.
void OpenSettings(LauncherUnderTest& launcher)
{
    // Control 4 on the main layout opens the settings. In the settings, control 4 is the Back
    // button, which save() uses to return and open them again.
    launcher.app->BuildMainLayout();
    launcher.Click(4);
}

QComboBox* List(const LauncherUnderTest& launcher, int id)
{
    // Gives whatever ControlAs returns for the id, so callers that need a list check the result
    // for null.
    return launcher.Window()->ControlAs<QComboBox>(id);
}

QLineEdit* Name(const LauncherUnderTest& launcher)
{
    // Id 37 is the player-name field.
    return launcher.Window()->ControlAs<QLineEdit>(37);
}

QList<int> ListIndices(const LauncherUnderTest& launcher)
{
    QList<int> indices;
    // Ids 31 to 36 are the six lists, in the order of the first six lines of "Data.krm".
    for (int id = 31; id <= 36; ++id) indices.append(List(launcher, id)->currentIndex());
    return indices;
}

QStringList Entries(const QComboBox* list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries.append(list->itemText(i));
    return entries;
}
}

void SettingsLayoutTest::buttons()
{
    struct Button {
        int id;
        const char* bitmap;
        QRect place;
    };
    const Button expected[] = {
        {1, "files\\Beenden.bmp", QRect(570, 2, 28, 28)},
        {2, "files\\Standard.bmp", QRect(63, 400, 115, 28)},
        {3, "files\\SaveOpt.bmp", QRect(182, 400, 115, 28)},
        {4, "files\\Back_2.bmp", QRect(301, 400, 115, 28)},
        {5, "files\\Visit.bmp", QRect(420, 400, 115, 28)},
    };
    LauncherUnderTest launcher;
    OpenSettings(launcher);
    QVERIFY(launcher.Window()->isVisible());
    for (const Button& b : expected) {
        // The id alone finds each button, and its bitmapName property tells which picture it
        // shows.
        auto* button = launcher.Window()->ControlAs<ImageButton>(b.id);
        QVERIFY2(button != nullptr, b.bitmap);
        QCOMPARE(button->geometry(), b.place);
        QCOMPARE(button->property("bitmapName").toString(), QString(b.bitmap));
    }
    // Once the settings are open, the main layout's last-game panel must be gone.
    QVERIFY(launcher.Window()->findChild<QLabel*>("lastGamePanel") == nullptr);
    int strips = 0;
    for (QLabel* picture : launcher.Window()->findChildren<QLabel*>())
        strips += picture->property("bitmapName").toString() == "files\\ButtonTemplate.bmp";
    QCOMPARE(strips, 3);
}

void SettingsLayoutTest::lists_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("enabled");
    // Only the resolution list can be changed; the other five are shown disabled.
    QTest::newRow("31") << 31 << QRect(190, 202, 115, 25) << QStringList{"800x600", "1024x768", "1680x1050"} << true;
    QTest::newRow("32") << 32 << QRect(433, 202, 115, 25) << QStringList{"Sehr Gut", "Mittel", "Schlecht"} << false;
    QTest::newRow("33") << 33 << QRect(190, 252, 115, 25) << QStringList{"An", "Aus"} << false;
    QTest::newRow("34") << 34 << QRect(433, 252, 115, 25)
                        << QStringList{"Sehr Hoch", "Hoch", "Mittel", "Niedrig", "Keine"} << false;
    QTest::newRow("35") << 35 << QRect(190, 302, 115, 25) << QStringList{"An", "Aus"} << false;
    QTest::newRow("36") << 36 << QRect(433, 302, 115, 25) << QStringList{"Sehr Gut", "Mittel", "Schlecht"} << false;
}

void SettingsLayoutTest::lists()
{
    QFETCH(int, id);
    QFETCH(QRect, place);
    QFETCH(QStringList, entries);
    QFETCH(bool, enabled);
    LauncherUnderTest launcher;
    OpenSettings(launcher);
    QComboBox* list = List(launcher, id);
    QVERIFY(list != nullptr);
    QCOMPARE(list->geometry(), place);
    QCOMPARE(Entries(list), entries);
    // None of the lists takes typed text.
    QVERIFY(!list->isEditable());
    QCOMPARE(list->isEnabled(), enabled);
    // The name field has its own place and stays enabled whichever list row runs.
    QCOMPARE(Name(launcher)->geometry(), QRect(190, 352, 115, 20));
    QVERIFY(Name(launcher)->isEnabled());
}

void SettingsLayoutTest::labels()
{
    struct Label {
        // Non-ASCII letters are single bytes here, such as 0xF6 for ö, and are converted before
        // the texts are compared.
        const char* text;  // Windows-1252
        QRect place;
    };
    const Label expected[] = {
        {"Aufl\xF6sung:", QRect(51, 202, 139, 25)},
        {"Grafikqualit\xE4t:", QRect(306, 202, 109, 25)},
        {"Sound:", QRect(51, 252, 139, 25)},
        {"Details:", QRect(306, 252, 109, 25)},
        {"Schatten:", QRect(51, 302, 139, 25)},
        {"Spielername:", QRect(51, 352, 139, 25)},
        {"Texturqualit\xE4t:", QRect(306, 302, 109, 25)},
    };
    LauncherUnderTest launcher;
    OpenSettings(launcher);
    QMap<QString, QLabel*> byText;
    for (QLabel* label : launcher.Window()->findChildren<QLabel*>())
        if (!label->text().isEmpty()) byText.insert(label->text(), label);
    QCOMPARE(byText.size(), 7);
    // One caption is checked directly in UTF-8, so the Cp1252ToUtf8 step cannot hide a wrong text.
    QVERIFY(byText.contains(QString::fromUtf8("Auflösung:")));
    for (const Label& e : expected) {
        QLabel* label = byText.value(QString::fromStdString(Cp1252ToUtf8(e.text)));
        QVERIFY2(label != nullptr, e.text);
        QCOMPARE(label->geometry(), e.place);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QVERIFY(label->autoFillBackground());
        QCOMPARE(label->palette().color(QPalette::Window), QColor(1, 19, 3));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    }
}

void SettingsLayoutTest::firstStart()
{
    LauncherUnderTest launcher;
    OpenSettings(launcher);
    QStringList shown;
    for (int id = 31; id <= 36; ++id) shown.append(List(launcher, id)->currentText());
    // The default indices {1, 1, 0, 2, 0, 1} shown as text. For example, index 2 of list 34 is
    // "Mittel" and index 0 of list 33 is "An".
    QCOMPARE(shown, (QStringList{"1024x768", "Mittel", "An", "Mittel", "An", "Mittel"}));
    QCOMPARE(Name(launcher)->text(), QString("Unknown"));
    // Opening the settings reads them but does not write a file.
    QVERIFY(!fs::exists("Data.krm"));
}

void SettingsLayoutTest::loading_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QString>("name");
    QTest::newRow("seven lines") << QStringList{"2", "0", "1", "4", "1", "2", "Anna"} << QList<int>{2, 0, 1, 4, 1, 2}
                                 << "Anna";
    QTest::newRow("three lines") << QStringList{"2", "2", "1"} << QList<int>{2, 2, 1, 0, 0, 0} << "";
    // Each value is negative or past its list's last entry; for example, 2 for list 33 has only
    // "An" and "Aus". So every list is left with no selection, index -1.
    QTest::newRow("indices a list lacks") << QStringList{"7", "-1", "2", "5", "9", "3", "Bo"}
                                          << QList<int>{-1, -1, -1, -1, -1, -1} << "Bo";
    // "x" is read as 0.
    QTest::newRow("not numbers") << QStringList{"x", "1", "0", "2", "0", "1", ""} << QList<int>{0, 1, 0, 2, 0, 1}
                                 << "";
}

void SettingsLayoutTest::loading()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, indices);
    QFETCH(QString, name);
    LauncherUnderTest launcher;
    std::vector<std::string> plain;
    for (const QString& line : lines) plain.push_back(line.toStdString());
    // The file is written before the layout opens, as opening is when the settings are read.
    PutFile("Data.krm", ScrambledLines(plain));
    OpenSettings(launcher);
    QCOMPARE(ListIndices(launcher), indices);
    QCOMPARE(Name(launcher)->text(), name);
}

void SettingsLayoutTest::restoreDefaults()
{
    LauncherUnderTest launcher;
    const std::string stored = ScrambledLines({"2", "2", "1", "4", "1", "2", "Anna"});
    PutFile("Data.krm", stored);
    OpenSettings(launcher);
    Name(launcher)->setText("Bert");

    // With "no", neither the lists nor the file change.
    launcher.boxes.answerYes = false;
    launcher.Click(2);
    QCOMPARE(ListIndices(launcher), (QList<int>{2, 2, 1, 4, 1, 2}));
    QCOMPARE(FileBytes("Data.krm"), stored);

    launcher.boxes.answerYes = true;
    launcher.Click(2);
    // With "yes", the lists return to the defaults and the file is deleted, but the typed name
    // "Bert" stays.
    QCOMPARE(ListIndices(launcher), (QList<int>{1, 1, 0, 2, 0, 1}));
    QCOMPARE(Name(launcher)->text(), QString("Bert"));
    QVERIFY(!fs::exists("Data.krm"));

    // Both clicks asked the same yes/no question before acting.
    QCOMPARE(launcher.boxes.shown.size(), size_t(2));
    for (const FakeBoxes::Box& box : launcher.boxes.shown) {
        QVERIFY(box.yesNo);
        QCOMPARE(box.caption, std::string("Sicher?"));
        QCOMPARE(box.text, std::string("Wollen Sie die Standardeinstellungen wirklich\nwiederherstellen?"));
    }
    // Again with no file left: still quiet.
    launcher.Click(2);
    // A reset with no file left still keeps the settings layout open.
    QCOMPARE(launcher.app->CurrentLayout(), LauncherApp::Layout::settings);
}

void SettingsLayoutTest::save()
{
    LauncherUnderTest launcher;
    // Starts from a file whose second list has an index it lacks, so it has no selection.
    PutFile("Data.krm", ScrambledLines({"0", "7", "1", "3", "1", "0", "A much longer old name"}));
    OpenSettings(launcher);
    List(launcher, 31)->setCurrentIndex(2);
    // ü and € are stored as the Windows-1252 bytes 0xFC and 0x80, as the saved lines below show.
    Name(launcher)->setText(QString::fromUtf8("Jürgen €"));

    launcher.boxes.answerYes = false;
    launcher.Click(3);
    // The "no" answer leaves the old lines untouched.
    QCOMPARE(PlainLines("Data.krm"), (std::vector<std::string>{"0", "7", "1", "3", "1", "0", "A much longer old name"}));

    launcher.boxes.answerYes = true;
    launcher.Click(3);
    const std::vector<std::string> lines = PlainLines("Data.krm");
    // The old, longer name leaves bytes past the seventh line, so only the first seven are
    // compared.
    QVERIFY(lines.size() >= 7);
    QCOMPARE(std::vector<std::string>(lines.begin(), lines.begin() + 7),
             (std::vector<std::string>{"2", "-1", "1", "3", "1", "0", "J\xFCrgen \x80"}));
    QCOMPARE(launcher.boxes.shown.back().caption, std::string("Sicher?"));
    QCOMPARE(launcher.boxes.shown.back().text, std::string("Wollen Sie diese Einstellungen wirklich\nspeichern?"));
    // Two boxes in all: the two questions, with no message after saving.
    QCOMPARE(launcher.boxes.shown.size(), size_t(2));  // nothing is shown after saving

    // Opening the settings again shows what was saved, the shorter name included.
    launcher.Click(4);
    launcher.Click(4);
    // The -1 saved for list 32 is read back as no selection again.
    QCOMPARE(ListIndices(launcher), (QList<int>{2, -1, 1, 3, 1, 0}));
    QCOMPARE(Name(launcher)->text(), QString::fromUtf8("Jürgen €"));
}

void SettingsLayoutTest::closeAndVisit()
{
    LauncherUnderTest launcher;
    OpenSettings(launcher);
    launcher.Click(5);
    // The Visit button shows one box captioned "Visit Us!" and does not end the launcher.
    QCOMPARE(launcher.boxes.shown.size(), size_t(1));
    QCOMPARE(launcher.boxes.shown[0].caption, std::string("Visit Us!"));
    QCOMPARE(launcher.ends, 0);
    LauncherWindow* window = launcher.Window();
    launcher.Click(1);
    // Beenden ends the launcher once and hides its window, without writing any settings.
    QCOMPARE(launcher.ends, 1);
    QVERIFY(!window->isVisible());
    QVERIFY(!fs::exists("Data.krm"));
}

QTEST_MAIN(SettingsLayoutTest)
#include "settings_layout_test.moc"
