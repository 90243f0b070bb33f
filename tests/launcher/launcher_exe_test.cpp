// launcher.exe itself under wine on a private X server, driven as a player drives it: the
// pointer and keys through xdotool, what the screen shows read back from the X server. The
// Windows build's test list runs this Linux program (it needs the Linux game's and launcher's
// own file functions, Xlib and pyftpdlib), with the Windows files named in its environment:
//   KROM_WINEPREFIX       a wine prefix of these tests' own
//   KROM_WINDOWS_GAME     the Windows game folder (launcher.exe, files\)
//   KROM_WINE_RUN         the build's wine starter
//   KROM_LOCAL_LAUNCHER   launcher.exe's twin that asks a server on loopback at a given port
//   KROM_FAKE_GAME        a stand-in game program that notes how it was started
#include "game/game_over.h"
#include "launcher/frame_pixels.h"
#include "launcher/layout_plan.h"
#include "launcher/settings_file.h"
#include "launcher/update_check.h"
#include "local_ftp_server.h"
#include "media/bitmap_file.h"
#include "work_folder.h"
#include "x_display.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <thread>

// Last: Xlib's macros would clash with names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None

namespace fs = std::filesystem;

namespace {
constexpr uint32_t rootColour = 0xFF00FF;              // shows where the window is cut away
constexpr int screenWidth = 1024, screenHeight = 768;  // the private X server's screen
constexpr int left = (screenWidth - frameSide) / 2, top = (screenHeight - frameSide) / 2;

std::string Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool WaitFor(const std::function<bool()>& done, int seconds = 90)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// A program started in `folder` on the display; killed when it is still running at the end.
class Program {
public:
    Program(const std::vector<std::string>& args, const fs::path& folder, const std::string& display)
    {
        pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> argv;
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Program()
    {
        if (Running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    bool Running()
    {
        if (exited) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return true;
        exited = true;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    // Waits for the end; its exit code, or nothing when it did not end.
    std::optional<int> Ended()
    {
        if (!WaitFor([this] { return !Running(); })) return std::nullopt;
        return exitCode;
    }

private:
    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
};

// The X server's screen as the player sees it.
class ScreenReader {
public:
    explicit ScreenReader(const std::string& name) : display(XOpenDisplay(name.c_str())), name(name) {}
    ~ScreenReader()
    {
        if (display != nullptr) XCloseDisplay(display);
    }
    bool Open() const { return display != nullptr; }

    void PaintRoot(uint32_t colour)
    {
        const Window root = DefaultRootWindow(display);
        XSetWindowBackground(display, root, colour);
        XClearWindow(display, root);
        XSync(display, False);
    }
    // Every pixel as 0xRRGGBB, row by row.
    std::vector<uint32_t> Shot()
    {
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, screenWidth, screenHeight, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels(static_cast<size_t>(screenWidth) * screenHeight);
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                pixels[static_cast<size_t>(y) * screenWidth + x] = XGetPixel(image, x, y) & 0xFFFFFF;
        XDestroyImage(image);
        return pixels;
    }
    // xdotool with these arguments; its output.
    std::string Xdotool(const std::string& arguments) const
    {
        const std::string command = "DISPLAY=" + name + " timeout 90 xdotool " + arguments + " 2>/dev/null";
        std::string output;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
            pclose(pipe);
        }
        return output;
    }
    // A click of the left button at a point of the launcher window's client area.
    void Click(int x, int y) const
    {
        Xdotool("mousemove " + std::to_string(left + x) + " " + std::to_string(top + y) + " click 1");
    }
    void ClickCentre(Place place) const { Click(place.x + place.width / 2, place.y + place.height / 2); }
    // Waits for a visible window of this title; its X window id, or "".
    std::string FindWindow(const std::string& title) const
    {
        std::string pattern;
        for (char c : title) {
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
            pattern += c;
        }
        const std::string ids = Xdotool("search --sync --onlyvisible --name '^" + pattern + "$'");
        return ids.substr(0, ids.find('\n'));
    }
    // The size of an X window.
    std::pair<int, int> WindowSize(const std::string& id) const
    {
        const std::string shell = Xdotool("getwindowgeometry --shell " + id);
        const auto w = shell.find("WIDTH="), h = shell.find("HEIGHT=");
        if (w == std::string::npos || h == std::string::npos) return {0, 0};
        return {std::atoi(shell.c_str() + w + 6), std::atoi(shell.c_str() + h + 7)};
    }
    // Enter in a window: its default button.
    void PressEnterIn(const std::string& id) const
    {
        Xdotool("windowfocus --sync " + id + " key Return");
    }
    bool Gone(const std::string& id) const
    {
        return WaitFor([&] { return Xdotool("search --onlyvisible --name .").find(id) == std::string::npos; });
    }

private:
    Display* display;
    std::string name;
};

std::optional<BitmapImage> Bitmap(const fs::path& file)
{
    const std::string bytes = FileBytes(file.string());
    return DecodeBitmap(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

fs::path BitmapPath(const fs::path& game, const char* systemName)
{
    std::string name = systemName;
    std::replace(name.begin(), name.end(), '\\', '/');
    return game / name;
}

// What the screen should show of the window's client area, pixel by pixel; nothing where it
// can't be known exactly (text).
class ExpectedWindow {
public:
    explicit ExpectedWindow(const fs::path& game, std::span<const ButtonPlan> buttons) : frame(DrawFramePixels())
    {
        expected.resize(frame.rgb.size());
        for (size_t i = 0; i < frame.rgb.size(); ++i) expected[i] = frame.rgb[i];
        // In the order they are made: a later control covers an earlier one (the logo covers the
        // close button's last two rows).
        for (const ButtonPlan& button : buttons) Draw(BitmapPath(game, button.bitmap), button.place, true);
        for (const PicturePlan& picture : decorations) Draw(BitmapPath(game, picture.bitmap), picture.place, false);
        // The shape cuts the controls too: where image 1 has the key colour the desktop shows.
        for (size_t i = 0; i < frame.rgb.size(); ++i)
            if (frame.rgb[i] == frame.rgb[0]) expected[i] = rootColour;
    }
    void Unknown(Place place)
    {
        for (int y = place.y; y < place.y + place.height; ++y)
            for (int x = place.x; x < place.x + place.width; ++x)
                if (frame.Valid(x, y) && frame.At(x, y) != frame.At(0, 0)) expected[Index(x, y)].reset();
    }
    // The pixels of the window's area that differ, with the first few named.
    int Differences(const std::vector<uint32_t>& screen, std::string& first) const
    {
        int count = 0;
        for (int y = 0; y < frameSide; ++y)
            for (int x = 0; x < frameSide; ++x) {
                const auto& want = expected[Index(x, y)];
                const uint32_t got = screen[static_cast<size_t>(top + y) * screenWidth + left + x];
                if (!want || *want == got) continue;
                if (++count <= 5) {
                    char note[96];
                    std::snprintf(note, sizeof note, "(%d,%d) %06X not %06X; ", x, y, got, *want);
                    first += note;
                }
            }
        return count;
    }
    // True when the button's bitmap shows at its place: the layout is on screen.
    bool Shows(const std::vector<uint32_t>& screen, Place place) const
    {
        for (int y = place.y; y < place.y + place.height; ++y)
            for (int x = place.x; x < place.x + place.width; ++x) {
                const auto& want = expected[Index(x, y)];
                if (want && *want != screen[static_cast<size_t>(top + y) * screenWidth + left + x]) return false;
            }
        return true;
    }

private:
    static size_t Index(int x, int y) { return static_cast<size_t>(y) * frameSide + x; }
    // A picture at its place's top left, a button's image centred on green.
    void Draw(const fs::path& file, Place place, bool centred)
    {
        const auto image = Bitmap(file);
        ASSERT_TRUE(image.has_value()) << file;
        const int dx = centred ? (place.width - image->width) / 2 : 0;
        const int dy = centred ? (place.height - image->height) / 2 : 0;
        for (int y = place.y; y < place.y + place.height; ++y)
            for (int x = place.x; x < place.x + place.width; ++x) {
                if (!frame.Valid(x, y)) continue;
                const int ix = x - place.x - dx, iy = y - place.y - dy;
                const bool inImage = ix >= 0 && iy >= 0 && ix < image->width && iy < image->height;
                if (inImage) expected[Index(x, y)] = image->pixels[static_cast<size_t>(iy) * image->width + ix];
                else if (centred) expected[Index(x, y)] = frameGreenRgb;
            }
    }

    Pixels frame;
    std::vector<std::optional<uint32_t>> expected;
};

class LauncherExe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Setting("KROM_WINEPREFIX").empty()) << "KROM_WINEPREFIX names the tests' own wine prefix";
        EndWine();
        game = Setting("KROM_WINDOWS_GAME");
        wineRun = Setting("KROM_WINE_RUN");
        ASSERT_TRUE(fs::exists(fs::path(game) / "launcher.exe") && fs::exists(wineRun))
            << "the Windows game folder and the wine starter are named by KROM_WINDOWS_GAME and KROM_WINE_RUN "
               "(the Windows build's test list sets them)";
        ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
        screen.emplace(display.name());
        ASSERT_TRUE(screen->Open());
        screen->PaintRoot(rootColour);
        fs::copy(fs::path(game) / "files", "files", fs::copy_options::recursive);
    }
    void TearDown() override { EndWine(); }
    // Ends every wine program of the tests' prefix (left running when a test failed), so the
    // next test's wine starts afresh on its own display.
    static void EndWine()
    {
        const std::string prefix = Setting("KROM_WINEPREFIX");
        if (prefix.empty()) return;
        const std::string command = "WINEPREFIX='" + prefix + "' wineserver -k 2>/dev/null; WINEPREFIX='" + prefix +
                                    "' wineserver -w 2>/dev/null";
        if (std::system(command.c_str()) == -1) std::perror("wineserver");
    }
    // Starts a Windows program of the folder under wine.
    std::unique_ptr<Program> Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{wineRun};
        all.insert(all.end(), args.begin(), args.end());
        return std::make_unique<Program>(all, fs::current_path(), display.name());
    }
    // Waits until the window shows these buttons, strips and logo at their places.
    ::testing::AssertionResult Shown(const ExpectedWindow& window, std::span<const ButtonPlan> buttons)
    {
        std::vector<uint32_t> shot;
        const bool shown = WaitFor([&] {
            shot = screen->Shot();
            for (const ButtonPlan& button : buttons)
                if (!window.Shows(shot, button.place)) return false;
            return true;
        });
        if (shown) return ::testing::AssertionSuccess();
        std::string first;
        const int differences = window.Differences(shot, first);
        return ::testing::AssertionFailure() << "not shown: " << differences << " pixels differ: " << first;
    }
    // Waits for the "KRM Updater" box with the outcome (not the progress window of the same
    // title) and answers it with Enter.
    void AnswerUpdaterBox()
    {
        std::string box;
        ASSERT_TRUE(WaitFor([&] {
            box = screen->FindWindow(updaterCaption);
            return !box.empty() && screen->WindowSize(box) != std::make_pair(300, 130);
        }));
        screen->PressEnterIn(box);
        ASSERT_TRUE(screen->Gone(box));
    }

    WorkFolder folder;
    XDisplay display;
    std::optional<ScreenReader> screen;
    std::string game, wineRun;
};

std::set<std::string> FolderNames()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
    return names;
}
}

TEST_F(LauncherExe, MainLayoutOnScreenWithTheLinuxGamesRecord)
{
    GameState record;
    record.playerName = "Anna";
    record.kills = 12;
    record.totalPoints = 1800;
    ASSERT_EQ(KeepRecord(record), 1);
    const std::string recordBytes = FileBytes("DataG.krm");
    fs::copy_file(fs::path(game) / "launcher.exe", "launcher.exe");
    auto launcher = Start({"launcher.exe"});
    ExpectedWindow window(".", mainButtons);
    window.Unknown(panelPlace);
    ASSERT_TRUE(Shown(window, mainButtons));
    // The window's place, its shape cut from the frame's colour key, image 1 as background, the
    // buttons, strips and logo at their places: the whole 600 x 600 area, pixel by pixel.
    std::string first;
    EXPECT_EQ(window.Differences(screen->Shot(), first), 0) << first;

    // A click into a notch reaches nothing; the close button ends the launcher.
    screen->Click(25, 300);
    screen->ClickCentre(closeButtonPlace);
    EXPECT_EQ(launcher->Ended(), 0);
    EXPECT_EQ(FileBytes("DataG.krm"), recordBytes);
    EXPECT_TRUE(fs::exists("LocVersion.txt"));
}

TEST_F(LauncherExe, SettingsSavedAsTheLinuxLauncherSavesThem)
{
    std::string expected;
    {
        WorkFolder linux;
        ASSERT_EQ(SaveSettings(Settings{{2, 1, 0, 2, 0, 1}, "J\xF6rg"}), 1);
        expected = FileBytes("Data.krm");
    }
    fs::copy_file(fs::path(game) / "launcher.exe", "launcher.exe");
    auto launcher = Start({"launcher.exe"});
    ExpectedWindow main(".", mainButtons);
    ASSERT_TRUE(Shown(main, mainButtons));
    screen->ClickCentre(RowButtonPlace(mainOptions));
    ExpectedWindow settings(".", settingsButtons);
    ASSERT_TRUE(Shown(settings, settingsButtons));

    // 1680x1050 from the opened list, and a name typed over "Unknown".
    // The list opens below its box (white), takes Down and Return and closes again.
    const Place list = settingsLists[0].place;
    const int belowX = left + list.x + list.width / 2, belowY = top + list.y + list.height + 12;
    auto below = [&] { return screen->Shot()[static_cast<size_t>(belowY) * screenWidth + belowX]; };
    screen->ClickCentre(list);
    ASSERT_TRUE(WaitFor([&] { return below() == 0xFFFFFF; }));
    screen->Xdotool("key Down Return");
    ASSERT_TRUE(WaitFor([&] { return below() == frameGreenRgb; }));
    screen->ClickCentre(nameFieldPlace);
    screen->Xdotool("sleep 0.5 key --delay 50 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
    screen->Xdotool("type --delay 100 'J\xC3\xB6rg'");
    screen->ClickCentre(RowButtonPlace(settingsSave));
    const std::string box = screen->FindWindow(confirmCaption);
    ASSERT_FALSE(box.empty());
    screen->PressEnterIn(box);
    ASSERT_TRUE(WaitFor([&] { return FileBytes("Data.krm") == expected; })) << PlainLines("Data.krm").size();

    screen->ClickCentre(closeButtonPlace);
    EXPECT_EQ(launcher->Ended(), 0);
}

TEST_F(LauncherExe, UpdateInstallsTheNewGameAndStartenStartsIt)
{
    const std::string newGame = FileBytes(Setting("KROM_FAKE_GAME"));
    ASSERT_FALSE(newGame.empty()) << "KROM_FAKE_GAME names the stand-in game program";
    const fs::path gameFolder = fs::current_path();
    WorkFolder server;
    const fs::path serverRoot = fs::current_path();
    fs::create_directories(serverRoot / updateFolder);
    PutFile((serverRoot / updateFolder / remoteVersionFileName).string(), "7\r\n");
    PutFile((serverRoot / updateFolder / "KROM.exe").string(), newGame);
    LocalFtpServer ftp(serverRoot.string());
    fs::current_path(gameFolder);

    fs::copy_file(Setting("KROM_LOCAL_LAUNCHER"), "local_launcher.exe");
    PutFile("KROM.exe", "the old program");
    PutFile("LocVersion.txt", "6");
    auto launcher = Start({"local_launcher.exe", std::to_string(ftp.port())});
    ExpectedWindow main(".", mainButtons);
    ASSERT_TRUE(Shown(main, mainButtons));
    const std::string firstWindow = screen->FindWindow(launcherTitle);
    screen->ClickCentre(RowButtonPlace(mainUpdates));
    AnswerUpdaterBox();
    EXPECT_EQ(FileBytes("KROM.exe"), newGame);
    EXPECT_EQ(FileBytes("LocVersion.txt"), "7");
    // Nothing left behind but the files the launcher keeps.
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"DataG.krm", "KROM.exe", "LocVersion.txt", "OnVersion.txt",
                                                    "files", "local_launcher.exe"}));

    // The main layout is a new window; Starten starts the new program and the launcher ends.
    ASSERT_TRUE(WaitFor([&] {
        const std::string window = screen->FindWindow(launcherTitle);
        return !window.empty() && window != firstWindow;
    }));
    ASSERT_TRUE(Shown(main, mainButtons));
    screen->ClickCentre(RowButtonPlace(mainStart));
    EXPECT_EQ(launcher->Ended(), 0);
    ASSERT_TRUE(WaitFor([] { return fs::exists("started.txt"); }));
    std::istringstream started(FileBytes("started.txt"));
    std::string commandLine, workingFolder;
    std::getline(started, commandLine);
    std::getline(started, workingFolder);
    EXPECT_EQ(commandLine, "\"KROM.exe\"");
    std::string unixFolder = gameFolder.string();
    std::replace(unixFolder.begin(), unixFolder.end(), '/', '\\');
    EXPECT_EQ(workingFolder, "Z:" + unixFolder);
}

// Windows keeps a running program's file: an update while the game runs fails and says so,
// and nothing changes.
TEST_F(LauncherExe, RunningGameIsNotReplaced)
{
    const std::string oldGame = FileBytes(Setting("KROM_FAKE_GAME"));
    ASSERT_FALSE(oldGame.empty()) << "KROM_FAKE_GAME names the stand-in game program";
    const fs::path gameFolder = fs::current_path();
    WorkFolder server;
    const fs::path serverRoot = fs::current_path();
    fs::create_directories(serverRoot / updateFolder);
    PutFile((serverRoot / updateFolder / remoteVersionFileName).string(), "7");
    PutFile((serverRoot / updateFolder / "KROM.exe").string(), oldGame + "new version");
    LocalFtpServer ftp(serverRoot.string());
    fs::current_path(gameFolder);

    PutFile("KROM.exe", oldGame);
    PutFile("hold.txt", "");
    PutFile("LocVersion.txt", "6");
    auto game = Start({"KROM.exe"});
    ASSERT_TRUE(WaitFor([] { return fs::exists("started.txt"); }));
    fs::copy_file(Setting("KROM_LOCAL_LAUNCHER"), "local_launcher.exe");
    auto launcher = Start({"local_launcher.exe", std::to_string(ftp.port())});
    ExpectedWindow main(".", mainButtons);
    ASSERT_TRUE(Shown(main, mainButtons));
    screen->ClickCentre(RowButtonPlace(mainUpdates));
    AnswerUpdaterBox();
    EXPECT_EQ(FileBytes("KROM.exe"), oldGame);
    EXPECT_EQ(FileBytes("LocVersion.txt"), "6");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{"DataG.krm", "KROM.exe", "LocVersion.txt", "OnVersion.txt",
                                                    "files", "hold.txt", "local_launcher.exe", "started.txt"}));
    fs::remove("hold.txt");
    EXPECT_EQ(game->Ended(), 0);
    screen->ClickCentre(closeButtonPlace);
    EXPECT_EQ(launcher->Ended(), 0);
}
