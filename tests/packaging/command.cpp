/*
 * Runs a program in a child process, with stdout and stderr written to temporary files and stdin
 * read from /dev/null. The environment changes are applied only in the child. Once the child has
 * ended, both files are read back into the result.
 */
#include "command.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A file in the temporary folder that the child's output goes to; files rather than pipes, so
// a tool that writes much to both never blocks on the other.
struct OutputFile {
    std::string path;
    int fd = -1;
    OutputFile()
    {
        path = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/krom_command_XXXXXX";
        // mkstemp fills in the XXXXXX in place and opens the file; fd stays -1 when it fails.
        fd = ::mkstemp(path.data());
    }
    ~OutputFile()
    {
        if (fd >= 0) ::close(fd);
        ::unlink(path.c_str());
    }
    std::string Text() const
    {
        std::stringstream text;
        // Reads by path from the start of the file, whatever the descriptor's offset.
        text << std::ifstream(path, std::ios::binary).rdbuf();
        return text.str();
    }
};

}  // namespace

CommandRun RunCommand(const std::vector<std::string>& argv, const std::vector<std::string>& environment)
{
    CommandRun run;
    OutputFile out, err;
    if (out.fd < 0 || err.fd < 0 || argv.empty()) return run;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::dup2(out.fd, 1);
        ::dup2(err.fd, 2);
        const int none = ::open("/dev/null", O_RDONLY);
        ::dup2(none, 0);
        for (const std::string& entry : environment) {
            const size_t equals = entry.find('=');
            if (equals == std::string::npos)
                ::unsetenv(entry.c_str());
            else
                ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
        ::execvp(args[0], args.data());
        // stderr is already redirected, so this message lands in the err file. _exit then keeps
        // the child from running the destructors, which would close and unlink the files the
        // parent still reads.
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        ::_exit(127);
    }
    int status = 0;
    // Retries until waitpid reports the child, for instance after a signal interrupts the wait.
    while (::waitpid(child, &status, 0) < 0) {}
    // A child ended by a signal has no exit status and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out.Text();
    run.err = err.Text();
    return run;
}
