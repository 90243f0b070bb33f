// The test HTTPS server as a child process of the test.
#include "local_https_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

std::string HostPath(const std::string& path)
{
    // Programs on Linux see the test's own paths, so the path is returned unchanged.
    return path;
}

TestCertificates::TestCertificates()
{
    // The script and folder paths are single-quoted for the shell, and any nonzero exit status
    // throws.
    const std::string command = "/bin/sh '" KROM_MAKE_TEST_CERTIFICATES "' '" + folder_.path().string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make the test certificates");
}

void LocalHttpsServer::Start(std::vector<std::string> arguments)
{
    // argv[0] becomes "python3" and the script path comes next, followed by the given arguments.
    arguments.insert(arguments.begin(), {"python3", KROM_HTTPS_TEST_SERVER});
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        // The child's standard output goes into the pipe, where the server prints its port.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv("/usr/bin/python3", argv.data());
        _exit(127);
    }
    pid_ = child;
    // The parent closes its write end, so read reports end of file if the child exits without
    // printing.
    close(out[1]);
    std::string line;
    pollfd entry{out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&entry, 1, 10000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    port_ = static_cast<uint16_t>(std::atoi(line.c_str()));
    if (child < 0 || port_ == 0) throw std::runtime_error("the test HTTPS server did not start");
}

void LocalHttpsServer::Stop()
{
    if (pid_ <= 0) return;
    // SIGKILL ends the script at once, and waitpid reaps the child so that no zombie remains.
    kill(static_cast<pid_t>(pid_), SIGKILL);
    waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    pid_ = -1;
}
