// The launcher as its main runs it: start-up in order, the event loop, the ways out through the
// close and start buttons, the real message boxes in the user's language, and a command line
// that changes nothing.
#include "launcher/game_program.h"
#include "launcher/qt/launcher_run.h"
#include "launcher/message_boxes.h"
#include "open_box.h"
#include "work_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStyle>
#include <QtTest>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

// Readable texts in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
using Log = std::vector<std::string>;

// Runs the launcher with these command-line words; the program name comes first.
int RunWith(std::vector<std::string> words, const LauncherOverrides& overrides)
{
    // argv points into `words`, which is taken by value, so the strings live for the whole
    // RunLauncher call. The trailing nullptr keeps the C rule that argv[argc] is null, while argc
    // counts only the words.
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return RunLauncher(int(words.size()), argv.data(), overrides);
}

// Runs each step from the launcher's event loop once the events of the step before are done.
void RunSteps(std::deque<std::function<void()>> steps)
{
    // An empty deque schedules no timer, so the chain stops after its last step.
    if (steps.empty()) return;
    // The remaining steps move into a shared_ptr because the timer's lambda must be copyable and
    // outlive this call. The lambda owns the steps until it fires.
    auto rest = std::make_shared<std::deque<std::function<void()>>>(std::move(steps));
    // A zero-delay single shot fires only once control is back in the event loop. The events a
    // step posts, such as a repaint, a layout switch or a box, are handled before the next step
    // runs. With steps A and B, this timer runs A and only then schedules B's timer, which waits
    // behind A's queued events.
    QTimer::singleShot(0, [rest] {
        // The step is taken off before it runs so the recursive call gets only the later steps. A
        // step that opens a modal box stays here until the box is answered.
        std::function<void()> step = std::move(rest->front());
        rest->pop_front();
        step();
        RunSteps(std::move(*rest));
    });
}

// Finds control `id` of the current window as a button. A missing or non-button id fails the test;
// the ASSERT leaves only this helper, so the step that called it carries on.
void Click(LauncherApp& app, int id)
{
    auto* button = app.Window()->ControlAs<QAbstractButton>(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    button->click();
}

// Any layout other than main is reported as "settings", the two words the expected logs use.
std::string LayoutName(const LauncherApp& app)
{
    return app.CurrentLayout() == LauncherApp::Layout::main ? "main" : "settings";
}

// Boxes that note each box in the run's log, in turn with everything else.
class LoggedBoxes : public MessageBoxes {
public:
    // The log is held by reference, so it must outlive the boxes; every test declares the log
    // first.
    explicit LoggedBoxes(Log& log) : log(log) {}
    void ShowMessage(const std::string& caption, const std::string& text) override
    {
        log.push_back("box " + caption + ": " + text);
    }
    // Always answers No, so through these boxes a save or restore-defaults question never changes
    // the files.
    bool AskYesNo(const std::string& caption, const std::string&) override
    {
        log.push_back("question " + caption);
        return false;
    }

private:
    Log& log;
};

// A run whose outside world writes into `log`: network, game start, updater and boxes.
LauncherOverrides LoggedWorld(Log& log, LoggedBoxes& boxes, int32_t networkWorks = 1)
{
    LauncherOverrides world;
    world.hooks.boxes = &boxes;
    // Each hook captures `log` by reference, so the returned overrides must not be used after the
    // log is gone.
    world.hooks.startGame = [&log] { log.push_back("startGame"); return true; };
    world.hooks.runUpdater = [&log](QWidget*) { log.push_back("updater"); return false; };
    // `networkWorks` is captured by value and becomes the network result. A 0 brings the failure
    // box that the "no network" case expects.
    world.networkStart = [&log, networkWorks] {
        // Before the main layout: no window yet, the record file not yet made.
        log.push_back("networkStart, windows " + std::to_string(QApplication::topLevelWidgets().size()) +
                      ", record " + (fs::exists("DataG.krm") ? "read" : "not read"));
        return networkWorks;
    };
    // The expected logs end with this entry, after the window has closed.
    world.networkStop = [&log] { log.push_back("networkStop"); };
    return world;
}

// The failure box as LoggedBoxes writes it: "box ", the caption, ": ", then the text.
const std::string networkFailure =
    "box Fehler: Konnte Internetverbindung nicht herstellen!\nDer Updater funktioniert nun nicht mehr!";
}

TEST(LauncherRun, StartsInOrderAndTheCloseButtonEndsIt)
{
    // Each case lists the whole log in order. The only difference is the failure box between
    // networkStart and the main layout's showing.
    const struct {
        const char* what;
        int32_t networkWorks;
        Log log;
    } cases[] = {
        {"network", 1, {"networkStart, windows 0, record not read", "shown main", "networkStop"}},
        {"no network", 0, {"networkStart, windows 0, record not read", networkFailure, "shown main", "networkStop"}},
    };
    // Each case gets a fresh WorkFolder; otherwise the files left by the first run would make the
    // next log say "record read".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        Log log;
        LoggedBoxes boxes(log);
        LauncherOverrides world = LoggedWorld(log, boxes, c.networkWorks);
        // Runs once the main layout is up. By then the window is visible and the record and
        // version files exist. It then schedules a click on button 1, which ends the run.
        world.shown = [&](LauncherApp& app) {
            log.push_back("shown " + LayoutName(app));
            EXPECT_TRUE(app.Window()->isVisible());
            EXPECT_TRUE(fs::exists("DataG.krm"));
            EXPECT_TRUE(fs::exists("LocVersion.txt"));
            RunSteps({[&] { Click(app, 1); }});
        };
        // After the run no QCoreApplication remains, so every run makes and destroys its own
        // application and the next case can start a new one.
        EXPECT_EQ(RunWith({"launcher"}, world), 0);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(QCoreApplication::instance(), nullptr);
    }
}

TEST(LauncherRun, LayoutSwitchesAndCloseRequestsDoNotEndIt)
{
    const struct {
        const char* what;
        int closeFrom;  // the layout whose close button ends the run: 0 main, 1 settings
    } cases[] = {{"closed from the main layout", 0}, {"closed from the settings", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        Log log;
        LoggedBoxes boxes(log);
        LauncherOverrides world = LoggedWorld(log, boxes);
        world.shown = [&](LauncherApp& app) {
            std::deque<std::function<void()>> steps;
            // Each round: to the settings and back, with a close request of the system on each.
            for (int round = 0; round < 2; ++round) {
                for (int layout = 0; layout < 2; ++layout) {
                    // Button 4 switches layouts. The close request that follows is refused
                    // (close() returns false) and the window stays visible. That gives "settings
                    // shown", "main shown", twice over.
                    steps.push_back([&] { Click(app, 4); });
                    steps.push_back([&] {
                        EXPECT_FALSE(app.Window()->close());
                        log.push_back(LayoutName(app) + (app.Window()->isVisible() ? " shown" : " hidden"));
                    });
                }
            }
            // Button 5 opens the "Visit Us!" box, which the expected log places after the four
            // layout entries.
            steps.push_back([&] { Click(app, 5); });
            // For closeFrom 1 the run first switches to the settings, so button 1 is clicked
            // there. Both cases expect the same log.
            if (c.closeFrom == 1) steps.push_back([&] { Click(app, 4); });
            steps.push_back([&] { Click(app, 1); });
            RunSteps(std::move(steps));
        };
        EXPECT_EQ(RunWith({"launcher"}, world), 0);
        Log expected = {"networkStart, windows 0, record not read", "settings shown", "main shown",
                        "settings shown", "main shown", "box Visit Us!: " + std::string(visitText),
                        "networkStop"};
        EXPECT_EQ(log, expected);
    }
}

namespace {
// A game program in the working folder that notes how it was started, then the launcher run
// that clicks the start button.
void WriteRecordingGame()
{
    // The script writes started.tmp and then renames it, so a reader polling for started.txt never
    // sees a half-written file. The lines are the program path, the argument count, each argument
    // and the working folder.
    PutFile(gameProgramName, "#!/bin/sh\n"
                             "{ echo \"$0\"; echo \"$#\"; for word in \"$@\"; do echo \"$word\"; done; pwd; } > started.tmp\n"
                             "mv started.tmp started.txt\n");
    // Without the execute bit the launcher could not run the script.
    fs::permissions(gameProgramName, fs::perms::owner_exec, fs::perm_options::add);
}

// The lines the game program noted, once it has run; empty when it never did.
QStringList StartedLines()
{
    // Polls up to 300 times at 100 ms, about 30 seconds. If the file never appears, the open below
    // fails and the list is empty.
    for (int waited = 0; waited < 300 && !QFile::exists("started.txt"); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    QFile started("started.txt");
    if (!started.open(QIODevice::ReadOnly)) return {};
    // SkipEmptyParts drops the empty piece after the final newline. With no arguments that leaves
    // exactly three lines: path, "0", folder.
    return QString::fromUtf8(started.readAll()).split('\n', Qt::SkipEmptyParts);
}
}

TEST(LauncherRun, StartButtonStartsTheGameWithoutArgumentsAndEnds)
{
    // With the game missing, the start button must still end the run silently with the same log;
    // only the started lines are skipped.
    for (bool gamePresent : {true, false}) {
        SCOPED_TRACE(gamePresent ? "game present" : "game missing");
        WorkFolder folder;
        if (gamePresent) WriteRecordingGame();
        Log log;
        LoggedBoxes boxes(log);
        LauncherOverrides world = LoggedWorld(log, boxes);
        // A null hook leaves the launcher to start the game program itself.
        world.hooks.startGame = nullptr;  // the real start
        world.shown = [&](LauncherApp& app) { RunSteps({[&] { Click(app, 3); }}); };
        // The "-ignored" word must not reach the game: lines[1] below expects "0".
        EXPECT_EQ(RunWith({"launcher", "-ignored"}, world), 0);
        // Ended silently, through the end path.
        EXPECT_EQ(log, (Log{"networkStart, windows 0, record not read", "networkStop"}));
        if (!gamePresent) continue;
        const QStringList lines = StartedLines();
        ASSERT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();
        EXPECT_EQ(QFileInfo(lines[0]).fileName(), gameProgramName);
        EXPECT_EQ(lines[1], "0");  // no arguments
        EXPECT_EQ(QFileInfo(lines[2]).canonicalFilePath(), QDir::current().canonicalPath());
    }
}

TEST(LauncherRun, RealBoxesAskInTheUsersLanguage)
{
    WorkFolder folder;
    Log log;
    LoggedBoxes unused(log);
    LauncherOverrides world = LoggedWorld(log, unused);
    // LoggedBoxes was only needed to build the world; with no boxes hook the launcher opens real
    // QMessageBoxes.
    world.hooks.boxes = nullptr;  // the real boxes
    std::vector<SeenBox> seen;
    auto note = [&seen](QMessageBox& box) { seen.push_back(Seen(box)); };
    // The handler is set from networkStart, before the failure box that a 0 result brings.
    world.networkStart = [&] {
        WhenBoxOpens([&](QMessageBox& box) { note(box); box.button(QMessageBox::Ok)->click(); });
        return 0;
    };
    world.shown = [&](LauncherApp& app) {
        RunSteps({
            [&] { Click(app, 4); },
            [&] {
                // Each step sets its handler before the click that opens the box. The click
                // returns only after the handler answers, so the file checks see the answer's
                // effect.
                WhenBoxOpens([&](QMessageBox& box) { note(box); box.button(QMessageBox::No)->click(); });
                Click(app, 3);
                EXPECT_FALSE(fs::exists("Data.krm")) << "saved after No";
            },
            [&] {
                // Return presses the default button, "Ja", so the settings are saved.
                WhenBoxOpens([&](QMessageBox& box) { note(box); QTest::keyClick(&box, Qt::Key_Return); });
                Click(app, 3);
                EXPECT_TRUE(fs::exists("Data.krm")) << "not saved after Enter";
            },
            [&] {
                // Escape on a Yes/No box acts as No, so the file saved in the step before stays.
                WhenBoxOpens([&](QMessageBox& box) { note(box); QTest::keyClick(&box, Qt::Key_Escape); });
                Click(app, 2);
                EXPECT_TRUE(fs::exists("Data.krm")) << "deleted after Escape";
            },
            [&] {
                WhenBoxOpens([&](QMessageBox& box) { note(box); box.button(QMessageBox::Ok)->click(); });
                Click(app, 5);
            },
            [&] { Click(app, 1); },
        });
    };
    EXPECT_EQ(RunWith({"launcher"}, world), 0);

    struct Expected {
        QString caption, text;
        QStringList buttons;
        QString defaultButton;
    };
    // Under the German desktop Qt's own Yes and No buttons read "Ja" and "Nein".
    const QStringList yesNo = {"Ja", "Nein"};
    const Expected expected[] = {
        {"Fehler", "Konnte Internetverbindung nicht herstellen!\nDer Updater funktioniert nun nicht mehr!", {"OK"}, "OK"},
        {"Sicher?", "Wollen Sie diese Einstellungen wirklich\nspeichern?", yesNo, "Ja"},
        {"Sicher?", "Wollen Sie diese Einstellungen wirklich\nspeichern?", yesNo, "Ja"},
        {"Sicher?", "Wollen Sie die Standardeinstellungen wirklich\nwiederherstellen?", yesNo, "Ja"},
        {"Visit Us!", visitText, {"OK"}, "OK"},
    };
    // The boxes are noted in the order they opened, one per expected entry.
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(expected[i].caption.toStdString());
        EXPECT_EQ(seen[i].caption, expected[i].caption);
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_EQ(seen[i].buttons, expected[i].buttons);
        EXPECT_EQ(seen[i].defaultButton, expected[i].defaultButton);
    }
}

namespace {
// What a run shows: the look of both layouts and what Qt was told at start.
struct Look {
    QImage main;
    QImage settings;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QString platform;
    QString style;
    QString styleSheet;
    QStringList arguments;
};

Look LookOfRun(const std::vector<std::string>& words)
{
    WorkFolder folder;
    Log log;
    LoggedBoxes boxes(log);
    LauncherOverrides world = LoggedWorld(log, boxes);
    Look look;
    world.shown = [&](LauncherApp& app) {
        // Read after the launcher has set Qt up, so these show what it made of the command line.
        look.direction = QGuiApplication::layoutDirection();
        look.platform = QGuiApplication::platformName();
        look.style = QApplication::style()->name();
        look.styleSheet = qApp->styleSheet();
        look.arguments = QCoreApplication::arguments();
        // Each grab is a step of its own, so a layout is painted before it is captured.
        RunSteps({
            [&] { look.main = app.Window()->grab().toImage(); },
            [&] { Click(app, 4); },
            [&] { look.settings = app.Window()->grab().toImage(); },
            [&] { Click(app, 1); },
        });
    };
    EXPECT_EQ(RunWith(words, world), 0);
    return look;
}
}

TEST(LauncherRun, CommandLineOptionsChangeNothing)
{
    // The run without options is what every other run is compared with.
    const Look plain = LookOfRun({"launcher"});
    ASSERT_FALSE(plain.main.isNull());
    ASSERT_FALSE(plain.settings.isNull());
    EXPECT_EQ(plain.arguments, QStringList{"launcher"});

    // The nested WorkFolders of LookOfRun change the current folder, so the sheet is named by an
    // absolute path.
    const WorkFolder sheetFolder;  // each run below works in a folder of its own inside it
    const std::string sheet = (fs::current_path() / "red.qss").string();
    PutFile(sheet, "QWidget { background: red; color: yellow; }\n");
    // Qt's own options in both "-opt value" and "-opt=value" forms, with a stray word at the end.
    const std::vector<std::vector<std::string>> commandLines = {
        {"launcher", "-reverse"},
        {"launcher", "-style", "windows"},
        {"launcher", "-stylesheet", sheet},
        {"launcher", "-platform", "minimal"},
        {"launcher", "-qwindowgeometry", "200x100+5+5", "-qwindowtitle", "other", "-font", "Serif 30"},
        {"launcher", "-reverse", "-style=windows", "-stylesheet=" + sheet, "something else"},
    };
    for (const auto& words : commandLines) {
        // words[1], the first option, names the case.
        SCOPED_TRACE(words[1]);
        const Look look = LookOfRun(words);
        EXPECT_EQ(look.direction, Qt::LeftToRight);
        EXPECT_EQ(look.platform, plain.platform);
        EXPECT_EQ(look.style, plain.style);
        // An empty sheet means red.qss was never applied.
        EXPECT_EQ(look.styleSheet, "");
        EXPECT_EQ(look.arguments, QStringList{"launcher"});
        // QImage equality compares every pixel, so any change of style, font or geometry shows.
        EXPECT_TRUE(look.main == plain.main) << "main layout looks different";
        EXPECT_TRUE(look.settings == plain.settings) << "settings layout looks different";
    }
}

int main(int argc, char* argv[])
{
    // The German desktop is set before any Qt start, so the boxes carry German texts. setenv with
    // 0 keeps a platform already named in the environment and otherwise picks offscreen, so no
    // display is needed.
    UseGermanDesktop();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
