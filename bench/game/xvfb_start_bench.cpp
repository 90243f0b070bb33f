// The game's start-up as a player meets it on a real X server: the game program itself (KROM
// from the build's game folder) in a copy of the game folder, on a private Xvfb of 1680 x 1050,
// with "Data.krm" choosing the screen: 800 x 600 (scaled up to the desktop, the default every
// new player starts with) or 1680 x 1050 (the desktop's own size). Its name dialog is answered
// with Return through the X server (XTEST), as a player's keyboard does, and from that moment on
// the screen is read back from the server every few milliseconds (three whole rows of it):
//   first_picture_ms  when the screen first showed the title menu as it stands once settled
//                     (3.5 s after Return; the menu does not move without the mouse)
//   cpu_ms            the processor time the game used from Return to that picture, all its
//                     threads (what the start costs whatever else the machine runs)
//   window_shown_ms   when the X server mapped the game's window
//   windows_made      windows the X server made after Return (the screen window alone: 1)
//   windows_gone      windows it took down after Return (the name dialog alone: 1)
//   title_rss_mb      the game's resident memory in the title menu, at 4 s
//   llvm_mapped       1 when libLLVM (OpenGL on Mesa's llvmpipe) is mapped into the game then
//   threads           the game's threads then
// Medians of the runs (9 fresh processes per screen, the two screens in turns), each figure
// prefixed with its screen: scaled_ for 800 x 600, same_ for 1680 x 1050.
//
//   xvfb_start_bench [GAME_FOLDER]   the build's game folder unless another is named (one with
//                                    KROM and files/, such as an older commit's, to compare)
//
// On a machine busy with other work the times stretch with the load; run at a raised priority
// (nice -n -10 as root), the games get the processor as on a player's machine running the game
// alone.
#include "common/codec.h"
#include "copy_reference.h"
#include "x_display.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// After the rest: its macros (None, Status) would clash with their names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;
constexpr int kDesktopWidth = 1680;
constexpr int kRows[] = {150, 525, 900};
constexpr auto kSettled = std::chrono::milliseconds(3500);
constexpr auto kTitleMeasured = std::chrono::milliseconds(4000);

XDisplay* server = nullptr;
fs::path gameFolder = KROM_GAME_DIR;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// A copy of the game folder (the program and its files) choosing the screen.
fs::path GameFolder(int setting)
{
    char name[] = "/tmp/krom_xvfb_start_XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    const fs::path& game = gameFolder;
    fs::copy(game / "files", fs::path(name) / "files", fs::copy_options::recursive);
    fs::copy_file(game / "KROM", fs::path(name) / "KROM");
    std::ofstream(fs::path(name) / "Data.krm", std::ios::binary)
        << EncodeText(std::to_string(setting), codecKey) << "\r\n";
    return name;
}

pid_t StartGame(const fs::path& folder)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "SDL_", 4) != 0) env.emplace_back(*e);
    env.push_back("DISPLAY=" + server->name());
    env.push_back("SDL_AUDIODRIVER=dummy");  // the machine has no sound card
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string program = (folder / "KROM").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool WindowNamed(Display* display, const char* title)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
    bool found = false;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            found = std::strcmp(name, title) == 0 && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable;
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The rows of the screen, one pixel after another.
std::vector<uint32_t> ReadRows(Display* display)
{
    std::vector<uint32_t> pixels;
    for (const int y : kRows) {
        XImage* image = XGetImage(display, DefaultRootWindow(display), 0, y, kDesktopWidth, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        for (int x = 0; x < kDesktopWidth; ++x) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, 0)));
        XDestroyImage(image);
    }
    return pixels;
}

struct ProcessFacts {
    double residentMb = 0;
    int threads = 0;
    bool llvm = false;
};

ProcessFacts FactsOf(pid_t pid)
{
    ProcessFacts facts;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) facts.residentMb = std::atof(line.c_str() + 6) / 1024;
        if (line.rfind("Threads:", 0) == 0) facts.threads = std::atoi(line.c_str() + 8);
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    while (std::getline(maps, line)) facts.llvm = facts.llvm || line.find("libLLVM") != std::string::npos;
    return facts;
}

// Processor time of the whole process so far, user and system, in milliseconds.
double CpuMs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    if (end == std::string::npos) return 0;
    // After the name: state is field 3, utime and stime fields 14 and 15.
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::atof(field.c_str());
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Run {
    double firstPictureMs = -1;
    double cpuMs = -1;
    double windowShownMs = -1;
    int windowsMade = 0;
    int windowsGone = 0;
    ProcessFacts title;
};

// One start of the game; false when it did not come up.
bool StartOnce(Display* display, const fs::path& folder, Run& run)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const pid_t game = StartGame(folder);
    if (game <= 0) return false;
    const auto end = [game] {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    };
    const auto waitFrom = Clock::now();
    while (!WindowNamed(display, "Playername")) {
        if (Clock::now() - waitFrom > std::chrono::seconds(20)) {
            end();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The dialog draws itself and takes keys: give it a moment, as a player takes one.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    XSync(display, True);  // the events so far are dropped

    const KeyCode enter = XKeysymToKeycode(display, XK_Return);
    const auto pressed = Clock::now();
    XTestFakeKeyEvent(display, enter, True, 0);
    XTestFakeKeyEvent(display, enter, False, 0);
    XFlush(display);

    const double cpuAtReturn = CpuMs(game);
    std::vector<std::pair<Clock::duration, uint64_t>> seen;  // when, and a hash of the rows
    std::vector<double> cpuSeen;
    std::vector<uint32_t> rows;
    while (Clock::now() - pressed < kSettled) {
        const auto when = Clock::now() - pressed;
        rows = ReadRows(display);
        uint64_t hash = 14695981039346656037ull;
        for (const uint32_t pixel : rows) hash = (hash ^ pixel) * 1099511628211ull;
        seen.emplace_back(when, hash);
        cpuSeen.push_back(CpuMs(game) - cpuAtReturn);
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) ++run.windowsMade;
            if (event.type == DestroyNotify) ++run.windowsGone;
            if (event.type == MapNotify && run.windowShownMs < 0) run.windowShownMs = Ms(Clock::now() - pressed);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The first reading from which on the screen showed what it shows now.
    const uint64_t settled = seen.back().second;
    std::size_t first = seen.size() - 1;
    while (first > 0 && seen[first - 1].second == settled) --first;
    run.firstPictureMs = Ms(seen[first].first);
    run.cpuMs = cpuSeen[first];
    std::this_thread::sleep_until(pressed + kTitleMeasured);
    run.title = FactsOf(game);
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    end();
    XSync(display, True);
    // Only a title menu counts: a screen of one colour (black) would be a game that showed nothing.
    return !rows.empty() && std::count(rows.begin(), rows.end(), rows.front()) < static_cast<long>(rows.size()) / 2;
}

// The figures of one screen's runs.
struct Figures {
    std::vector<double> picture, cpu, shown, resident, made, gone, llvm, threads;

    void Add(const Run& run)
    {
        picture.push_back(run.firstPictureMs);
        cpu.push_back(run.cpuMs);
        shown.push_back(run.windowShownMs);
        resident.push_back(run.title.residentMb);
        made.push_back(run.windowsMade);
        gone.push_back(run.windowsGone);
        llvm.push_back(run.title.llvm ? 1 : 0);
        threads.push_back(run.title.threads);
    }

    void Report(benchmark::State& state, const std::string& screen) const
    {
        state.counters[screen + "_first_picture_ms"] = Median(picture);
        state.counters[screen + "_first_picture_max_ms"] = Percentile(picture, 1.0);
        state.counters[screen + "_cpu_ms"] = Median(cpu);
        state.counters[screen + "_window_shown_ms"] = Median(shown);
        state.counters[screen + "_windows_made"] = Percentile(made, 1.0);
        state.counters[screen + "_windows_gone"] = Percentile(gone, 1.0);
        state.counters[screen + "_title_rss_mb"] = Median(resident);
        state.counters[screen + "_llvm_mapped"] = Percentile(llvm, 1.0);
        state.counters[screen + "_threads"] = Median(threads);
    }
};

// The two screens in turns, so that both meet the same machine (other programs come and go):
// 800 x 600 scaled up to the desktop ("scaled"), and 1680 x 1050, the desktop's own size
// ("same"). picture_ratio is the median of each pair's scaled / same first picture, and
// rss_difference_mb the median of each pair's difference in the title menu.
void BM_StartUpOnXvfb(benchmark::State& state)
{
    const fs::path scaledFolder = GameFolder(0);
    const fs::path sameFolder = GameFolder(2);
    Display* display = XOpenDisplay(server->name().c_str());
    if (display == nullptr) {
        state.SkipWithError("no connection to Xvfb");
        return;
    }
    Figures scaled, same;
    std::vector<double> ratio, difference;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            Run scaledRun, sameRun;
            if (!StartOnce(display, scaledFolder, scaledRun) || !StartOnce(display, sameFolder, sameRun)) {
                state.SkipWithError("the game did not show its title menu");
                break;
            }
            scaled.Add(scaledRun);
            same.Add(sameRun);
            ratio.push_back(scaledRun.firstPictureMs / sameRun.firstPictureMs);
            difference.push_back(scaledRun.title.residentMb - sameRun.title.residentMb);
        }
    }
    XCloseDisplay(display);
    std::error_code ignored;
    fs::remove_all(scaledFolder, ignored);
    fs::remove_all(sameFolder, ignored);
    if (ratio.empty()) return;
    scaled.Report(state, "scaled");
    same.Report(state, "same");
    state.counters["picture_ratio"] = Median(ratio);
    state.counters["picture_ratio_max"] = Percentile(ratio, 1.0);
    state.counters["rss_difference_mb"] = Median(difference);
}
}

BENCHMARK(BM_StartUpOnXvfb)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (argc > 1) gameFolder = argv[1];
    if (argc > 2 || !fs::is_regular_file(gameFolder / "KROM") || !fs::is_directory(gameFolder / "files")) {
        std::fputs("usage: xvfb_start_bench [GAME_FOLDER]  (a folder with KROM and files/)\n", stderr);
        return 2;
    }
    XDisplay xvfb("1680x1050x24");
    if (xvfb.name().empty()) {
        std::fputs("xvfb_start_bench: Xvfb could not be started\n", stderr);
        return 1;
    }
    server = &xvfb;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
