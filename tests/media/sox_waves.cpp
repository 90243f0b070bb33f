/*
 * Starts sox as a child process to write a synthesized wave into the folder, waits for it, and
 * returns the path only on exit status 0.
 */
#include "sox_waves.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

std::string SoxWave(const TempFolder& folder, const std::string& name, const std::vector<std::string>& format,
                    const std::vector<std::string>& synth)
{
    const std::string file = (folder.path() / name).string();
    std::vector<std::string> args = {"sox", "-V1", "-n"};
    args.insert(args.end(), format.begin(), format.end());
    args.push_back(file);
    args.push_back("synth");
    args.insert(args.end(), synth.begin(), synth.end());
    std::vector<char*> argv;
    // argv points into the strings in args, so args must outlive the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "sox", nullptr, nullptr, argv.data(), environ) != 0) return "";
    int status = 0;
    // Retried on EINTR so that a signal does not lose the child's status.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return "";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? file : "";
}
