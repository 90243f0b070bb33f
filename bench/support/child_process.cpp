/*
 * Starts the program with posix_spawn, its standard output sent into a pipe, reads the pipe to its
 * end, then waits for the child and records whether it exited with code 0.
 */
#include "child_process.h"

#include <cstdio>
#include <cstdlib>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildRun RunChild(const std::string& program, const std::vector<std::string>& extraEnvironment)
{
    // The extra entries are copied here so that the pointers handed to the child stay valid until
    // the spawn.
    std::vector<std::string> entries = extraEnvironment;
    std::vector<char*> environment;
    for (char** e = environ; *e != nullptr; ++e) environment.push_back(*e);
    for (std::string& e : entries) environment.push_back(e.data());
    environment.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        std::perror("benchmark: pipe");
        std::abort();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed, or the read below would never see end of file after
    // the child ends.
    close(out[1]);
    if (error != 0) {
        std::fprintf(stderr, "benchmark: %s does not start\n", program.c_str());
        std::abort();
    }
    ChildRun run;
    char buffer[4096];
    // All output is read before waitpid, so a child that fills the pipe is never left waiting on
    // this process.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.endedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
