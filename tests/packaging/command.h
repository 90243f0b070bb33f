#pragma once
// Running a tool as a user would from a shell, for the package and release tests.
#include <string>
#include <vector>

struct CommandRun {
    int exitCode = -1;  // -1 when it could not be started or was killed
    std::string out;    // standard output
    std::string err;    // standard error
};

// Runs argv[0] (found on PATH) with the arguments, this process's environment changed by `environment`
// ("NAME=value" sets, "NAME" alone removes), and waits for it.
CommandRun RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {});
