// The Win32 front end in process, under wine on a private X server: both layouts' controls by
// id, kind, place and text, the shaped frame, the panel from the Linux game's record, the
// settings saved as the Linux launcher saves them, the real message boxes in German, the
// progress window and starting the game.
#include "common/text_file.h"
#include "launcher/frame_pixels.h"
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_check.h"
#include "launcher/win32/progress_window.h"
#include "launcher/win32/wide_text.h"
#include "launcher/win32/win32_launcher.h"
#include "launcher/win32/win32_message_boxes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {
const fs::path data = KROM_WINDOWS_TEST_DATA;
const fs::path fakeGame = KROM_FAKE_GAME;

std::string Bytes(const fs::path& file)
{
    std::stringstream content;
    content << std::ifstream(file, std::ios::binary).rdbuf();
    return content.str();
}

void Put(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// Each test in a fresh working folder of its own, as the launcher runs in the game folder.
class WorkFolder {
public:
    WorkFolder() : previous(fs::current_path())
    {
        folder = fs::temp_directory_path() / ("krom_win32_" + std::to_string(GetCurrentProcessId()) + "_" +
                                              std::to_string(counter++));
        fs::create_directories(folder);
        fs::current_path(folder);
    }
    ~WorkFolder()
    {
        fileCloseAll();
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    const fs::path& Path() const { return folder; }

private:
    static inline int counter = 0;
    fs::path previous;
    fs::path folder;
};

// Boxes that note what they were asked and answer as told.
struct NotedBoxes : MessageBoxes {
    std::vector<std::string> shown;
    bool answerYes = true;
    void ShowMessage(const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + ": " + text);
    }
    bool AskYesNo(const std::string& caption, const std::string& text) override
    {
        shown.push_back(caption + "? " + text);
        return answerYes;
    }
};

// A launcher in the working folder with the world outside replaced.
struct LauncherUnderTest {
    NotedBoxes boxes;
    int gameStarts = 0;
    int updaterRuns = 0;
    int ends = 0;
    Win32Launcher launcher;

    LauncherUnderTest()
        : launcher(LauncherWorld{&boxes, [this] { ++gameStarts; return true; },
                                 [this] { ++updaterRuns; return false; }, [this] { ++ends; }})
    {
    }
    HWND Window() const { return launcher.Window()->Handle(); }
    HWND Control(int id) const { return launcher.Window()->Control(id); }
    // A click as the player makes it: the button's own BN_CLICKED to the window.
    void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
};

// Where a control sits in its window's client area.
Place PlaceOf(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return Place{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The children that are not buttons, lists or the edit field: the pictures and texts.
std::vector<HWND> Statics(HWND window)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == L"Static") found.push_back(child);
    return found;
}

void CheckButtons(const LauncherUnderTest& under, std::span<const ButtonPlan> buttons)
{
    for (const ButtonPlan& plan : buttons) {
        SCOPED_TRACE(plan.bitmap);
        HWND button = under.Control(plan.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(ClassOf(button), L"Button");
        EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
        EXPECT_EQ(PlaceOf(button), plan.place);
        EXPECT_TRUE(IsWindowEnabled(button));
    }
}

// Pictures first, in the plan's order, then the texts.
void CheckPictures(const std::vector<HWND>& statics)
{
    ASSERT_GE(statics.size(), decorations.size());
    for (size_t i = 0; i < decorations.size(); ++i) {
        EXPECT_EQ(PlaceOf(statics[i]), decorations[i].place) << decorations[i].bitmap;
        EXPECT_TRUE(GetWindowLongW(statics[i], GWL_STYLE) & SS_BITMAP);
        // No id of a button or a settings control: a click on it raises no action.
        const int id = GetDlgCtrlID(statics[i]);
        EXPECT_TRUE(id > 37) << id;
    }
}

// Answers the next real message box of this process from another thread: notes its caption and
// the texts of its OK, Yes and No buttons, then presses `answer`.
class BoxAnswer {
public:
    explicit BoxAnswer(int answer)
        : thread([this, answer] {
              for (int tries = 0; tries < 2000 && !done; ++tries) {
                  HWND box = FindWindowW(L"#32770", nullptr);
                  if (box != nullptr && IsWindowVisible(box)) {
                      caption = TextOf(box);
                      for (int id : {IDOK, IDYES, IDNO})
                          if (HWND button = GetDlgItem(box, id)) buttons += TextOf(button) + L"|";
                      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
                          if (ClassOf(child) == L"Static") text += TextOf(child);
                      PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
                      return;
                  }
                  Sleep(10);
              }
          })
    {
    }
    ~BoxAnswer() { Finish(); }
    // Waits until the box was answered, or given up on; then its notes may be read.
    void Finish()
    {
        done = true;
        if (thread.joinable()) thread.join();
    }
    std::wstring caption, buttons, text;

private:
    std::atomic<bool> done{false};
    std::thread thread;
};
}

TEST(Win32Launcher, FrameWindowIsShapedByTheColourKey)
{
    WorkFolder folder;
    LauncherUnderTest under;
    under.launcher.BuildMainLayout();
    HWND window = under.Window();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(TextOf(window), L"KROM Launcher v1");
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 600);
    EXPECT_EQ(client.bottom, 600);
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ((frame.left + frame.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2);
    EXPECT_EQ((frame.top + frame.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);

    // The region is every pixel of image 1 that is not black, pixel by pixel.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(window, region), ERROR);
    const Pixels image = DrawFramePixels();
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((PtInRegion(region, x, y) != 0) != (image.At(x, y) != image.At(0, 0))) ++wrong;
    DeleteObject(region);
    EXPECT_EQ(wrong, 0);

    // The system's close requests leave it open; only the close button ends.
    SendMessageW(window, WM_CLOSE, 0, 0);
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(under.ends, 0);
    under.Click(mainClose);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(under.ends, 1);
}

TEST(Win32Launcher, MainLayoutShowsTheLinuxGamesRecord)
{
    WorkFolder folder;
    fs::copy_file(data / "DataG.krm", "DataG.krm");
    Put("LocVersion.txt", "4\r\n");
    LauncherUnderTest under;
    under.launcher.BuildMainLayout();
    CheckButtons(under, mainButtons);
    const std::vector<HWND> statics = Statics(under.Window());
    CheckPictures(statics);
    ASSERT_EQ(statics.size(), decorations.size() + 1);
    HWND panel = statics.back();
    EXPECT_EQ(PlaceOf(panel), panelPlace);
    EXPECT_TRUE(GetWindowLongW(panel, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    // "&" is shown as typed, not as a shortcut mark.
    EXPECT_TRUE(GetWindowLongW(panel, GWL_STYLE) & SS_NOPREFIX);
    EXPECT_EQ(TextOf(panel), L"Gameversion: 4\r\nLauncherversion: 1.0.1\r\n\r\nLast game:\r\n\r\n"
                             L">J\u00F6rg & <Anna><\r\nScore: 1800\r\nKills: 12\r\nLevel: 3\r\nWeapon's level: 2");
    // Read, never written.
    EXPECT_EQ(Bytes("DataG.krm"), Bytes(data / "DataG.krm"));
}

TEST(Win32Launcher, SettingsLayoutControlsAndSavingAsTheLinuxLauncher)
{
    WorkFolder folder;
    LauncherUnderTest under;
    under.launcher.BuildMainLayout();
    under.Click(mainOptions);
    ASSERT_EQ(under.launcher.CurrentLayout(), LauncherLayout::settings);
    CheckButtons(under, settingsButtons);
    for (const ListPlan& plan : settingsLists) {
        SCOPED_TRACE(plan.id);
        HWND list = under.Control(plan.id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ClassOf(list), L"ComboBox");
        EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
        const Place place = PlaceOf(list);
        EXPECT_EQ(place.x, plan.place.x);
        EXPECT_EQ(place.y, plan.place.y);
        EXPECT_EQ(place.width, plan.place.width);
        EXPECT_EQ(IsWindowEnabled(list) != 0, plan.enabled);
        ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(plan.entries.size()));
        for (size_t i = 0; i < plan.entries.size(); ++i) {
            wchar_t entry[64] = {};
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
            EXPECT_EQ(std::wstring(entry), Wide(plan.entries[i]));
        }
    }
    // No file: the defaults and "Unknown", and nothing is created.
    for (size_t i = 0; i < settingsLists.size(); ++i)
        EXPECT_EQ(SendMessageW(under.Control(settingsLists[i].id), CB_GETCURSEL, 0, 0), defaultListIndex[i]);
    HWND name = under.Control(nameField);
    EXPECT_EQ(ClassOf(name), L"Edit");
    EXPECT_EQ(PlaceOf(name), nameFieldPlace);
    EXPECT_EQ(TextOf(name), L"Unknown");
    EXPECT_FALSE(fs::exists("Data.krm"));
    const std::vector<HWND> statics = Statics(under.Window());
    CheckPictures(statics);
    ASSERT_EQ(statics.size(), decorations.size() + settingsLabels.size());
    for (size_t i = 0; i < settingsLabels.size(); ++i) {
        HWND label = statics[decorations.size() + i];
        EXPECT_EQ(TextOf(label), Wide(settingsLabels[i].text));
        EXPECT_EQ(PlaceOf(label), settingsLabels[i].place);
    }
    EXPECT_EQ(TextOf(statics[decorations.size()]), L"Aufl\u00F6sung:");

    // The player picks 1680x1050 and types a name; saving asks first, then writes the bytes the
    // Linux launcher writes for the same values.
    SendMessageW(under.Control(resolutionList), CB_SETCURSEL, 2, 0);
    SetWindowTextW(name, L"J\u00F6rg");
    under.boxes.answerYes = false;
    under.Click(settingsSave);
    EXPECT_FALSE(fs::exists("Data.krm"));
    under.boxes.answerYes = true;
    under.Click(settingsSave);
    ASSERT_EQ(under.boxes.shown.size(), 2u);
    EXPECT_EQ(under.boxes.shown[1], "Sicher?? Wollen Sie diese Einstellungen wirklich\nspeichern?");
    EXPECT_EQ(Bytes("Data.krm"), Bytes(data / "Data.krm"));

    // Back and again: the file is read from its first line.
    under.Click(settingsBack);
    under.Click(mainOptions);
    EXPECT_EQ(SendMessageW(under.Control(resolutionList), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(TextOf(under.Control(nameField)), L"J\u00F6rg");

    // Restoring the defaults: the lists go back, the name stays, the file goes.
    under.Click(settingsRestore);
    EXPECT_EQ(SendMessageW(under.Control(resolutionList), CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(TextOf(under.Control(nameField)), L"J\u00F6rg");
    EXPECT_FALSE(fs::exists("Data.krm"));
    EXPECT_EQ(under.ends, 0);
}

// Tab walks the name field and the lists the player may change, in their order, and comes
// round again; other keys are left to the controls.
TEST(Win32Launcher, TabMovesBetweenTheSettingsFields)
{
    WorkFolder folder;
    LauncherUnderTest under;
    under.launcher.BuildMainLayout();
    under.Click(mainOptions);
    std::vector<HWND> order{under.Control(nameField)};
    for (const ListPlan& plan : settingsLists)
        if (plan.enabled) order.push_back(under.Control(plan.id));
    SetFocus(order[0]);
    ASSERT_EQ(GetFocus(), order[0]);
    const auto press = [&](WPARAM key) {
        const MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
        return MoveFocusOnTab(under.Window(), message);
    };
    for (size_t i = 1; i <= order.size(); ++i) {
        ASSERT_TRUE(press(VK_TAB)) << i;
        EXPECT_EQ(GetFocus(), order[i % order.size()]) << i;
    }
    EXPECT_FALSE(press(VK_RETURN));
    EXPECT_EQ(GetFocus(), order[0]);
}

TEST(Win32Launcher, UnknownIndicesSelectNothingAndNamesKeepWindows1252)
{
    WorkFolder folder;
    // Index 7 of the resolution list and a file of three lines: no selection, then 0s and an
    // empty name.
    Put("Data.krm", "9A\r\n9F\r\n9E\r\n");
    Settings loaded;
    ASSERT_EQ(LoadSettings(loaded), 1);
    LauncherUnderTest under;
    under.launcher.BuildMainLayout();
    under.Click(mainOptions);
    for (size_t i = 0; i < settingsLists.size(); ++i)
        EXPECT_EQ(SendMessageW(under.Control(settingsLists[i].id), CB_GETCURSEL, 0, 0),
                  ListSelection(loaded.listIndex[i], static_cast<int>(settingsLists[i].entries.size())));
    // A name with a character Windows-1252 lacks: stored as "?", never as a look-alike.
    SetWindowTextW(under.Control(nameField), L"Zo\u00EB \u4E2D\u0141");
    under.Click(settingsSave);
    Settings saved;
    ASSERT_EQ(LoadSettings(saved), 1);
    for (size_t i = 0; i < settingsLists.size(); ++i)
        EXPECT_EQ(saved.listIndex[i], ListSelection(loaded.listIndex[i], static_cast<int>(settingsLists[i].entries.size())));
    EXPECT_EQ(saved.listIndex[0], -1);
    EXPECT_EQ(saved.playerName, "Zo\xEB ??");
}

TEST(Win32Launcher, RealBoxesSayJaNeinAndOk)
{
    Win32MessageBoxes boxes;
    {
        BoxAnswer answer(IDNO);
        EXPECT_FALSE(boxes.AskYesNo(confirmCaption, "Gr\xF6\xDF"
                                                    "e &Kleine\nZeile"));
        answer.Finish();
        EXPECT_EQ(answer.caption, L"Sicher?");
        EXPECT_EQ(answer.buttons, L"Ja|Nein|");
    }
    {
        BoxAnswer answer(IDYES);
        EXPECT_TRUE(boxes.AskYesNo(confirmCaption, saveQuestion));
    }
    {
        BoxAnswer answer(IDOK);
        boxes.ShowMessage(updaterCaption, noUpdateText);
        answer.Finish();
        EXPECT_EQ(answer.caption, L"KRM Updater");
        EXPECT_EQ(answer.buttons, L"OK|");
        EXPECT_NE(answer.text.find(L"Keine Updates verf\u00FCgbar"), std::wstring::npos);
    }
}

TEST(Win32Launcher, ProgressWindowHoldsTheLauncherAndCancels)
{
    WorkFolder folder;
    LauncherUnderTest under;
    under.launcher.BuildMainLayout();
    Win32ProgressWindow progress(under.Window());
    EXPECT_FALSE(progress.Visible());
    EXPECT_FALSE(progress.Wait(20));
    // While the updater waits, the launcher's window takes no input.
    EXPECT_FALSE(IsWindowEnabled(under.Window()));
    progress.Show(gameProgramName, 1234);
    ASSERT_TRUE(progress.Visible());
    EXPECT_EQ(TextOf(progress.Handle()), L"KRM Updater");
    HWND cancel = GetDlgItem(progress.Handle(), IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(TextOf(cancel), L"Abbrechen");
    EXPECT_FALSE(progress.Wait(20));
    // "Abbrechen" as a click in the window's queue.
    PostMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(progress.Wait(2000));
    EXPECT_TRUE(progress.Wait(0));
    progress.Hide();
    EXPECT_FALSE(progress.Visible());
    EXPECT_TRUE(IsWindowEnabled(under.Window()));
}

TEST(Win32Launcher, StartsTheGameFromTheWorkingFolderWithoutArguments)
{
    WorkFolder folder;
    EXPECT_FALSE(StartGameProgram());
    fs::copy_file(fakeGame, gameProgramName);
    ASSERT_TRUE(StartGameProgram());
    for (int tries = 0; tries < 3000 && !fs::exists("started.txt"); ++tries) Sleep(10);
    std::istringstream started(Bytes("started.txt"));
    std::string commandLine, workingFolder;
    std::getline(started, commandLine);
    std::getline(started, workingFolder);
    EXPECT_EQ(commandLine, "\"KROM.exe\"");
    EXPECT_TRUE(fs::equivalent(fs::u8path(workingFolder), folder.Path())) << workingFolder;
}
