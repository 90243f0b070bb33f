#pragma once
// Starting a program as a child process and taking what it writes, for benchmarks that time
// a program's own start in a fresh process.
#include <string>
#include <vector>

struct ChildRun {
    std::string output;         // standard output, whole
    bool endedCleanly = false;  // exit code 0
};

// Runs the program without arguments, with this process's environment plus the given
// "NAME=value" entries, and waits for it to end. Aborts when it cannot be started.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& extraEnvironment = {});
