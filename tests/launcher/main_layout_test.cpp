// The main layout: its controls by id and place, the last-game panel, the actions of its
// buttons, and the way to the settings and back.
#include "common/cp1252.h"
#include "launcher/qt/frame_image.h"
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher_under_test.h"
#include "run_unprivileged.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include "launcher/qt/image_button.h"
#include <QtTest>

#include <unistd.h>

#include <filesystem>

class MainLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void buttons_data();
    void buttons();
    void stripsAndLogo();
    void panelOnFirstStart();
    void longNamesWrapAnywhere();
    void readOnlyFilesAreShown();
    void closeButtonEnds();
    void startButtonStartsAndEnds();
    void startingTheGame();
    void updatesAndVisit();
    void updateRebuildsTheLayoutAfterAReplacement();
    void optionsAndBackReReadTheFiles();
    void networkStartFailure();
};

namespace {
// Looks the panel up by its object name among all the window's descendants; findChild gives
// nullptr when no widget has that name, which the callers check or would crash on.
QLabel* Panel(const LauncherWindow* window)
{
    return window->findChild<QLabel*>("lastGamePanel");
}
}

// One row per main-layout button: its control id, the bitmap name as the launcher stores it (with
// backslashes), and its place in window coordinates. buttons() runs once for each row.
void MainLayoutTest::buttons_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("bitmap");
    QTest::addColumn<QRect>("place");
    QTest::newRow("close") << 1 << "files\\Beenden.bmp" << QRect(570, 2, 28, 28);
    QTest::newRow("updates") << 2 << "files\\Updates.bmp" << QRect(63, 400, 115, 28);
    QTest::newRow("start") << 3 << "files\\Starten.bmp" << QRect(182, 400, 115, 28);
    QTest::newRow("options") << 4 << "files\\Optionen.bmp" << QRect(301, 400, 115, 28);
    QTest::newRow("visit") << 5 << "files\\Visit.bmp" << QRect(420, 400, 115, 28);
}

void MainLayoutTest::buttons()
{
    QFETCH(int, id);
    QFETCH(QString, bitmap);
    QFETCH(QRect, place);
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    QVERIFY(launcher.Window()->isVisible());
    auto* button = launcher.Window()->ControlAs<ImageButton>(id);
    QVERIFY(button != nullptr);
    QCOMPARE(button->geometry(), place);
    QCOMPARE(button->property("bitmapName").toString(), bitmap);
    // Ids 31 to 37 belong to the settings layout (31 is its combo box and 37 its name field in
    // optionsAndBackReReadTheFiles), so none of them may exist while the main layout is shown.
    for (int settingsId = 31; settingsId <= 37; ++settingsId) QVERIFY(!launcher.Window()->Control(settingsId));
}

void MainLayoutTest::stripsAndLogo()
{
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    QList<QRect> strips;
    QRect logo;
    for (QLabel* picture : launcher.Window()->findChildren<QLabel*>()) {
        const QString bitmap = picture->property("bitmapName").toString();
        if (bitmap == "files\\ButtonTemplate.bmp") strips.append(picture->geometry());
        if (bitmap == "files\\Logo.bmp") logo = picture->geometry();
        // Every picture that carries a bitmap must let mouse events through, so it never takes a
        // click meant for a control in the same place.
        if (!bitmap.isEmpty()) QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    // QList compares element by element, so the three strips must be found in exactly this order.
    // The last one starts 30 pixels left of the window's edge.
    QCOMPARE(strips, (QList<QRect>{QRect(1, 572, 596, 28), QRect(1, 173, 596, 28), QRect(-30, 0, 596, 28)}));
    QCOMPARE(logo, QRect(1, 28, 600, 144));
}

void MainLayoutTest::panelOnFirstStart()
{
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    QLabel* panel = Panel(launcher.Window());
    QVERIFY(panel != nullptr);
    QCOMPARE(panel->geometry(), QRect(51, 201, 498, 199));
    // In an empty working folder the record is all zeros and the name between the angle brackets
    // is empty. The two exists checks below show that the launcher also creates the record and
    // version files on this first start.
    QCOMPARE(panel->text(), QString("Gameversion: 0\nLauncherversion: 1.0.1\n\nLast game:\n\n><\nScore: 0\n"
                                    "Kills: 0\nLevel: 0\nWeapon's level: 0"));
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    QVERIFY(panel->wordWrap());
    QCOMPARE(panel->textFormat(), Qt::PlainText);
    QVERIFY(panel->autoFillBackground());
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(1, 19, 3));
    QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    QVERIFY(std::filesystem::exists("DataG.krm"));
    QVERIFY(std::filesystem::exists("LocVersion.txt"));
}

namespace {
// The lowest row of the panel's text area that holds text (white ink on the green), or -1.
int LowestTextRow(QLabel* panel)
{
    // Renders the label to an image and scans its contents rectangle from the bottom row up. The
    // background's green channel is 19 and white ink's is 255, so a green value above 128 marks a
    // text pixel.
    const QImage image = panel->grab().toImage();
    const QRect area = panel->contentsRect();
    for (int y = area.bottom(); y >= area.top(); --y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGreen(image.pixel(x, y)) > 128) return y;
    return -1;
}

QLabel* PanelWithName(LauncherUnderTest& launcher, const std::string& name)
{
    // Writes a record with the name followed by kills, points, level and weapon level, then
    // rebuilds the layout. Posted deletions are flushed before the lookup so that findChild can't
    // return the replaced panel, which is only deleted later.
    PutFile("DataG.krm", ScrambledLines({name, "1", "2", "3", "4"}));
    launcher.app->BuildMainLayout();
    LauncherUnderTest::DeleteReplacedWindows();
    return Panel(launcher.Window());
}
}

void MainLayoutTest::longNamesWrapAnywhere()
{
    LauncherUnderTest launcher;
    QLabel* panel = PanelWithName(launcher, "Anna");
    const int shortBottom = LowestTextRow(panel);
    QVERIFY(shortBottom > 0);

    // A name without spaces that needs about three panel widths: its line breaks inside the
    // name, so every line below moves down by the added lines instead of the name being cut.
    const QFontMetrics metrics = panel->fontMetrics();
    std::string name;
    // Adds W's until ">name<" measures at least two and a half content widths. For a 490-pixel
    // content width, W's are added until the advance reaches 1225 pixels, which needs at least two
    // breaks inside the name.
    while (metrics.horizontalAdvance(QString::fromStdString(">" + name + "<")) < 2.5 * panel->contentsRect().width())
        name += "W";
    panel = PanelWithName(launcher, name);
    QVERIFY(panel->text().contains(">" + QString::fromStdString(name) + "<"));
    // Two added lines push the last row down by at least two line spacings; the minus one allows a
    // pixel of rounding.
    QVERIFY2(LowestTextRow(panel) >= shortBottom + 2 * metrics.lineSpacing() - 1,
             qPrintable(QString("text ends at row %1, short name at %2").arg(LowestTextRow(panel)).arg(shortBottom)));
}

void MainLayoutTest::readOnlyFilesAreShown()
{
    // Root may write any file: as root, this case runs again as the unprivileged user.
    if (::geteuid() == 0) {
        // Runs only this case again in a child process as the unprivileged user. Exit status 0
        // means it passed there.
        QCOMPARE(RunAsUnprivileged({"readOnlyFilesAreShown"}), 0);
        return;
    }
    const std::string record = ScrambledLines({"Anna", "12", "1800", "3", "2"});
    // The panel expected from this record with game version 4, the number the version file below
    // holds. nothing is the panel of an empty record with version 0.
    const QString anna = QString::fromStdString(PanelText(LastGame{"Anna", 12, 1800, 3, 2}, 4));
    const QString nothing = QString::fromStdString(PanelText(LastGame{}, 0));
    const struct {
        const char* what;
        bool files;         // the record and version files are there, read-only
        bool folderLocked;  // the working folder is read-only
        QString panel;
    } cases[] = {
        {"read-only files", true, false, anna},
        {"read-only files in a read-only folder", true, true, anna},
        {"no files in a read-only folder", false, true, nothing},
    };
    // Each case gets a new LauncherUnderTest, and so a new working folder, so permissions set in
    // one case never reach the next.
    for (const auto& c : cases) {
        LauncherUnderTest launcher;
        if (c.files) {
            PutFile("DataG.krm", record);
            PutFile("LocVersion.txt", "4\r\n");
            std::filesystem::permissions("DataG.krm", std::filesystem::perms::owner_read);
            std::filesystem::permissions("LocVersion.txt", std::filesystem::perms::owner_read);
        }
        const std::filesystem::path folder = std::filesystem::current_path();
        if (c.folderLocked)
            std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        launcher.app->BuildMainLayout();
        const QString shown = Panel(launcher.Window())->text();
        // A folder that can't be written is said once, in the "Fehler" box; a main layout built
        // again (after an update) says it no more.
        launcher.app->BuildMainLayout();
        // Full rights are given back before any check, because a failing QVERIFY2 returns at once
        // and would leave a folder that can't be cleaned up.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        QVERIFY2(shown == c.panel, c.what);
        QVERIFY2(launcher.boxes.shown.size() == (c.folderLocked ? 1u : 0u), c.what);
        if (c.folderLocked)
            QVERIFY2(launcher.boxes.shown[0].caption == errorCaption && launcher.boxes.shown[0].text == folderLockedText,
                     c.what);
        // With a locked, empty folder the record can't be created. Where the files exist, their
        // bytes must be unchanged, so read-only files are read but never rewritten.
        QVERIFY2(std::filesystem::exists("DataG.krm") == c.files, c.what);
        if (c.files) QVERIFY2(FileBytes("DataG.krm") == record && FileBytes("LocVersion.txt") == "4\r\n", c.what);
    }
}

void MainLayoutTest::closeButtonEnds()
{
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    LauncherWindow* window = launcher.Window();
    // The close button ends the launcher through the end hook and hides the window without
    // starting the game.
    launcher.Click(1);
    QCOMPARE(launcher.ends, 1);
    QVERIFY(!window->isVisible());
    QCOMPARE(launcher.gameStarts, 0);
}

void MainLayoutTest::startButtonStartsAndEnds()
{
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    // The fake startGame hook returns false, yet the launcher still ends once and shows no box.
    launcher.Click(3);
    QCOMPARE(launcher.gameStarts, 1);
    QCOMPARE(launcher.ends, 1);
    QVERIFY(launcher.boxes.shown.empty());
}

void MainLayoutTest::startingTheGame()
{
    WorkFolder folder;
    // Missing: not started, and nothing else happens.
    QVERIFY(!StartGameProgram());
    // Present: runs in the launcher's working folder, which it writes into, not waited for.
    QFile program(gameProgramName);
    QVERIFY(program.open(QIODevice::WriteOnly));
    // The script writes to a temporary name and then renames it, so started.txt appears only once
    // it holds the whole path.
    program.write("#!/bin/sh\npwd > started.tmp && mv started.tmp started.txt\n");
    program.close();
    program.setPermissions(program.permissions() | QFile::ExeOwner);
    QVERIFY(StartGameProgram());
    // The launcher doesn't wait for the program, so this polls, running the event loop, for up to
    // 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists("started.txt"), 30000);
    QFile started("started.txt");
    QVERIFY(started.open(QIODevice::ReadOnly));
    // Both sides are canonical paths, so a symbolic link in the temporary folder's path can't make
    // equal folders compare unequal.
    QCOMPARE(QFileInfo(QString::fromUtf8(started.readAll().trimmed())).canonicalFilePath(),
             QDir::current().canonicalPath());
}

void MainLayoutTest::updatesAndVisit()
{
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    launcher.Click(2);
    QCOMPARE(launcher.updaterRuns, 1);
    // The updater is given the launcher's window as its parent.
    QCOMPARE(launcher.updaterParent, launcher.Window());
    QVERIFY(launcher.boxes.shown.empty());

    launcher.Click(5);
    QCOMPARE(launcher.boxes.shown.size(), size_t(1));
    const FakeBoxes::Box& box = launcher.boxes.shown.front();
    QCOMPARE(box.caption, std::string("Visit Us!"));
    QVERIFY(!box.yesNo);
    // The maker's address between one space before and one after.
    QVERIFY(box.text.size() > 2 && box.text.front() == ' ' && box.text.back() == ' ');
    QVERIFY(box.text[1] != ' ' && box.text[box.text.size() - 2] != ' ');
    QVERIFY(box.text.find("://") != std::string::npos);
    // The visit box neither changes the layout nor ends the launcher.
    QCOMPARE(launcher.app->CurrentLayout(), LauncherApp::Layout::main);
    QCOMPARE(launcher.ends, 0);
}

// The panel shows the version that came with a new program; a check without one keeps the
// window as it is.
void MainLayoutTest::updateRebuildsTheLayoutAfterAReplacement()
{
    LauncherUnderTest launcher;
    PutFile("LocVersion.txt", "4");
    launcher.app->BuildMainLayout();
    const LauncherWindow* first = launcher.Window();
    // The version file changes, but the fake updater reports no replacement, so the panel must
    // keep showing 4 from the first build.
    PutFile("LocVersion.txt", "5");
    launcher.Click(2);
    QCOMPARE(launcher.Window(), first);
    QVERIFY(Panel(launcher.Window())->text().startsWith("Gameversion: 4\n"));

    // Now the updater reports a replacement. The same window is rebuilt in the main layout and
    // reads version 5 again.
    launcher.updaterReplaces = true;
    launcher.Click(2);
    QCOMPARE(launcher.updaterRuns, 2);
    QCOMPARE(launcher.Window(), first);
    QVERIFY(launcher.Window()->isVisible());
    QCOMPARE(launcher.app->CurrentLayout(), LauncherApp::Layout::main);
    QVERIFY(Panel(launcher.Window())->text().startsWith("Gameversion: 5\n"));
}

void MainLayoutTest::optionsAndBackReReadTheFiles()
{
    LauncherUnderTest launcher;
    launcher.app->BuildMainLayout();
    // Both layouts are built in the one window, which stays where it is; the controls of the
    // layout before are gone.
    LauncherWindow* const window = launcher.Window();
    const QPoint place = window->pos();
    // A QPointer becomes null when its widget is deleted. Every control present before a switch is
    // collected, and all of them must be gone once Click has flushed the deferred deletions.
    QList<QPointer<QWidget>> earlier;
    for (int round = 1; round <= 4; ++round) {
        const std::string name = "Spieler " + std::to_string(round) + " \xE4";
        // For round 2, the record holds "Spieler 2 " plus a Windows-1252 byte, 2 kills, 200
        // points, level 2 and weapon level 1. The version file holds 2, and the settings start
        // with 2 % 3 = 2, which the combo box must show as index 2.
        PutFile("DataG.krm", ScrambledLines({name, std::to_string(round), std::to_string(100 * round), "2", "1"}));
        PutFile("LocVersion.txt", std::to_string(round) + "\r\n");
        PutFile("Data.krm", ScrambledLines({std::to_string(round % 3), "1", "0", "2", "0", "1", name}));

        for (QWidget* control : window->findChildren<QWidget*>()) earlier.append(control);
        // Id 4 is the options button in the main layout and the back button in the settings, so
        // two clicks go there and back. Each click re-reads the files written this round.
        launcher.Click(4);
        QCOMPARE(launcher.app->CurrentLayout(), LauncherApp::Layout::settings);
        QCOMPARE(launcher.Window()->ControlAs<QComboBox>(31)->currentIndex(), round % 3);
        // The name is stored as Windows-1252 bytes but shown as UTF-8 text, so the expected value
        // is converted.
        QCOMPARE(launcher.Window()->ControlAs<QLineEdit>(37)->text().toStdString(), Cp1252ToUtf8(name));

        for (QWidget* control : window->findChildren<QWidget*>()) earlier.append(control);
        launcher.Click(4);
        QCOMPARE(launcher.app->CurrentLayout(), LauncherApp::Layout::main);
        QVERIFY(launcher.Window()->isVisible());
        const QString expected = QString::fromStdString(Cp1252ToUtf8(PanelText(
            LastGame{name, round, 100 * round, 2, 1}, round)));
        QCOMPARE(Panel(launcher.Window())->text(), expected);
        QVERIFY(Panel(launcher.Window())->text().contains(QString("Gameversion: %1\n").arg(round)));
        QCOMPARE(launcher.Window(), window);
        QCOMPARE(window->pos(), place);
        for (const QPointer<QWidget>& old : earlier) QVERIFY(old.isNull());
        earlier.clear();
    }
    QCOMPARE(launcher.ends, 0);
}

void MainLayoutTest::networkStartFailure()
{
    FakeBoxes boxes;
    // A start function that returns nonzero shows nothing; a zero return shows one "Fehler" box
    // about the updater.
    StartNetwork(boxes, [] { return 1; });
    QVERIFY(boxes.shown.empty());
    StartNetwork(boxes, [] { return 0; });
    QCOMPARE(boxes.shown.size(), size_t(1));
    QCOMPARE(boxes.shown[0].caption, std::string("Fehler"));
    QCOMPARE(boxes.shown[0].text,
             std::string("Konnte Internetverbindung nicht herstellen!\nDer Updater funktioniert nun nicht mehr!"));
}

// Creates the application and runs every private slot in turn. The .moc include supplies the
// meta-object code the Q_OBJECT class in this .cpp needs.
QTEST_MAIN(MainLayoutTest)
#include "main_layout_test.moc"
