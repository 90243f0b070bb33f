#include "x_display.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
// Starts a program with this process's environment, DISPLAY set to display when given.
pid_t Spawn(std::vector<std::string> args, const std::string& display = "",
            const posix_spawn_file_actions_t* actions = nullptr)
{
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).substr(0, 8) != "DISPLAY=") env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), envp.data()) != 0) return -1;
    return pid;
}

void Stop(pid_t pid)
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

bool KeyDown(const std::string& displayName, const std::string& key)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) return false;
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(key.c_str()));
    char keys[32] = {};
    XQueryKeymap(display, keys);
    XCloseDisplay(display);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}
}

XDisplay::XDisplay(const std::string& screen)
{
    int ready[2];
    if (pipe(ready) != 0) return;
    // Xvfb writes the display number it took to the descriptor once it accepts clients; it
    // must not reset when its last client leaves, or a client connecting then is refused. A
    // held key does not repeat, so a window learns of it only from the keyboard's state.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset", "-ardelay", "60000"}, "",
                    &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (server_ > 0 && !number.empty()) name_ = ":" + number;
}

XDisplay::~XDisplay()
{
    Stop(server_);
}

HeldKey::HeldKey(const XDisplay& display, const std::string& key, const std::string& afterWindow)
    : display_(display.name()), key_(key)
{
    std::string command = "exec xdotool keydown '" + key + "' sleep 600";
    if (!afterWindow.empty())
        command = "xdotool search --sync --name '" + afterWindow + "' >/dev/null && " + command;
    holder_ = Spawn({"sh", "-c", command}, display_);
}

HeldKey::~HeldKey()
{
    Stop(holder_);
    // A key pressed through XTEST stays down until released the same way.
    const pid_t release = Spawn({"xdotool", "keyup", key_}, display_);
    if (release > 0) waitpid(release, nullptr, 0);
    for (int i = 0; i < 200 && KeyDown(display_, key_); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool HeldKey::Down() const
{
    for (int i = 0; i < 200; ++i) {
        if (KeyDown(display_, key_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}
