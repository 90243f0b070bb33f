#include "local_ftp_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// Whether something on the port answers with a greeting line starting "220".
bool Greets(uint16_t port)
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool greeted = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char reply[4] = {};
        greeted = recv(fd, reply, 3, MSG_WAITALL) == 3 && std::string(reply) == "220";
    }
    close(fd);
    return greeted;
}

}  // namespace

uint16_t FreeLoopbackPort()
{
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

LocalFtpServer::LocalFtpServer(const std::string& root)
{
    // The port may be taken between choosing and binding it: then choose again.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (TryStart(root)) return;
    throw std::runtime_error("pyftpdlib did not start (is python3-pyftpdlib installed?)");
}

LocalFtpServer::~LocalFtpServer()
{
    Stop();
}

bool LocalFtpServer::TryStart(const std::string& root)
{
    port_ = FreeLoopbackPort();
    std::string port = std::to_string(port_);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // Debian's package is importable only by the system's own interpreter.
        execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", "127.0.0.1", "-p",
              port.c_str(), "-w", "-d", root.c_str(), "-u", kUser, "-P", kPassword,
              static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int wait = 0; wait < 300; ++wait) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (Greets(port_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop();
    return false;
}

void LocalFtpServer::Stop()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int wait = 0; wait < 100; ++wait) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}
