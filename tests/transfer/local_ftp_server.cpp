/*
 * Runs a pyftpdlib server as a child process bound to one loopback address, for as long as the
 * LocalFtpServer object lives. The constructor calls TryStart up to five times. Each try takes the
 * given port or one from FreeLoopbackPort, forks and execs python3, then polls until the child has
 * exited or the port answers with a 220 greeting. Stop sends SIGTERM, waits up to two seconds,
 * then sends SIGKILL, and resets pid_ so that a later Stop does nothing.
 */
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

// The loopback address as a socket address with the port.
sockaddr_storage LoopbackAddress(const std::string& address, uint16_t port, socklen_t& size)
{
    sockaddr_storage storage{};
    // A colon marks an IPv6 literal such as "::1", and any other string is read as IPv4. The size
    // goes back to the caller, which needs it for bind, connect and getsockname.
    if (address.find(':') != std::string::npos) {
        auto& six = reinterpret_cast<sockaddr_in6&>(storage);
        six.sin6_family = AF_INET6;
        six.sin6_port = htons(port);
        inet_pton(AF_INET6, address.c_str(), &six.sin6_addr);
        size = sizeof six;
    } else {
        auto& four = reinterpret_cast<sockaddr_in&>(storage);
        four.sin_family = AF_INET;
        four.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &four.sin_addr);
        size = sizeof four;
    }
    return storage;
}

// Whether something on the port answers with a greeting line starting "220".
bool Greets(const std::string& address, uint16_t port)
{
    socklen_t size = 0;
    const sockaddr_storage peer = LoopbackAddress(address, port, size);
    int fd = socket(peer.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool greeted = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&peer), size) == 0) {
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char reply[4] = {};
        // MSG_WAITALL waits for all three bytes, and the five-second receive limit bounds that
        // wait. The fourth byte of reply stays zero, so reply compares as a string.
        greeted = recv(fd, reply, 3, MSG_WAITALL) == 3 && std::string(reply) == "220";
    }
    close(fd);
    return greeted;
}

}  // namespace

uint16_t FreeLoopbackPort(const std::string& address)
{
    socklen_t size = 0;
    // Port 0 lets the kernel pick a port, which getsockname then reads back. The socket is closed
    // before returning, so another process may take the port before the server binds it; the
    // constructor's retries cover that case.
    sockaddr_storage local = LoopbackAddress(address, 0, size);
    int fd = socket(local.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) == 0)
        port = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                                 : reinterpret_cast<sockaddr_in&>(local).sin_port);
    close(fd);
    return port;
}

LocalFtpServer::LocalFtpServer(const std::string& root, std::string address, uint16_t port)
    : address_(std::move(address))
{
    // The port may be taken between choosing and binding it: then choose again.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (TryStart(root, port)) return;
    throw std::runtime_error("pyftpdlib did not start (is python3-pyftpdlib installed?)");
}

LocalFtpServer::~LocalFtpServer()
{
    Stop();
}

bool LocalFtpServer::TryStart(const std::string& root, uint16_t chosenPort)
{
    // A port given by the caller is reused on every retry, and only port 0 picks a fresh one each
    // time.
    port_ = chosenPort != 0 ? chosenPort : FreeLoopbackPort(address_);
    std::string port = std::to_string(port_);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        // Debian's package is importable only by the system's own interpreter.
        execl("/usr/bin/python3", "python3", "-m", "pyftpdlib", "-i", address_.c_str(), "-p",
              port.c_str(), "-w", "-d", root.c_str(), "-u", kUser, "-P", kPassword,
              static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit ends the child without running the parent's exit
        // handlers.
        _exit(127);
    }
    // Up to 300 checks, 50 ms apart plus the time each Greets takes, so roughly fifteen seconds at
    // the least.
    for (int wait = 0; wait < 300; ++wait) {
        // A child that has already exited cannot serve. pid_ is reset so that Stop skips it, and
        // the caller tries again.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (Greets(address_, port_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // A child that is still running but never greeted is ended before the next attempt starts its
    // own.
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
