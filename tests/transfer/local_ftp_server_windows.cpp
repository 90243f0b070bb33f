// The server for the Windows tests under wine: pyftpdlib is a Linux program, which wine starts
// like any other (CreateProcess of /bin/sh), handed the Unix paths of the served folder.
#include "local_ftp_server.h"

#include "test_sockets.h"
#include "transfer/socket_io.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// The Unix path wine keeps for a Windows path; "" outside wine.
std::string UnixPath(const std::filesystem::path& path)
{
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* unix = convert(std::filesystem::absolute(path).wstring().c_str());
    if (unix == nullptr) return {};
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// Runs a command line of Unix programs; true when it could be started. Waits up to `wait`.
bool RunUnix(const std::string& command, DWORD wait)
{
    std::wstring line(command.begin(), command.end());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, wait);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// Whether something at the address and port answers with a greeting line starting "220".
bool Greets(const std::string& address, uint16_t port)
{
    int fd = ConnectTcp(address.c_str(), port, std::chrono::seconds(5));
    if (fd < 0) return false;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    std::string reply;
    char bytes[3];
    ssize_t count = 0;
    while (reply.size() < 3 && (count = ReceiveBefore(fd, bytes, 3 - reply.size(), deadline)) > 0)
        reply.append(bytes, static_cast<size_t>(count));
    CloseSocket(fd);
    return reply == "220";
}

}  // namespace

uint16_t FreeLoopbackPort(const std::string&)
{
    int fd = TestTcpSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    CloseTestSocket(fd);
    return port;
}

LocalFtpServer::LocalFtpServer(const std::string& root, std::string address, uint16_t port)
    : address_(std::move(address))
{
    for (int attempt = 0; attempt < 5; ++attempt)
        if (TryStart(root, port)) return;
    throw std::runtime_error("pyftpdlib did not start under wine (is python3-pyftpdlib installed?)");
}

LocalFtpServer::~LocalFtpServer()
{
    Stop();
}

bool LocalFtpServer::TryStart(const std::string& root, uint16_t chosenPort)
{
    port_ = chosenPort != 0 ? chosenPort : FreeLoopbackPort();
    const auto pidFile = std::filesystem::temp_directory_path() / ("krom-ftp-" + std::to_string(std::random_device{}()) + ".pid");
    const std::string unixRoot = UnixPath(root);
    const std::string unixPidFile = UnixPath(pidFile);
    if (unixRoot.empty() || unixPidFile.empty()) return false;
    // The shell writes its process number and becomes the server. Wine starts Unix programs
    // detached from the process that asks, so nothing ends the server with a test that did not
    // stop it (its time limit ran out, it crashed): the server ends itself when the test's own
    // time limit is over.
    const std::string command = "/bin/sh -c \"echo $$ > '" + unixPidFile + "'; exec /usr/bin/timeout " +
                                std::to_string(KROM_TEST_TIMEOUT_SECONDS) + " /usr/bin/python3 -m pyftpdlib -i " +
                                address_ + " -p " +
                                std::to_string(port_) + " -w -d '" + unixRoot + "' -u " + kUser + " -P " +
                                kPassword + " >/dev/null 2>&1\"";
    if (!RunUnix(command, 0)) return false;
    for (int wait = 0; wait < 300; ++wait) {
        if (pid_ <= 0) {
            std::ifstream in(pidFile);
            int pid = 0;
            if (in >> pid) pid_ = pid;
        }
        if (pid_ > 0 && Greets(address_, port_)) {
            std::filesystem::remove(pidFile);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::error_code ignored;
    std::filesystem::remove(pidFile, ignored);
    Stop();
    return false;
}

void LocalFtpServer::Stop()
{
    if (pid_ <= 0) return;
    RunUnix("/bin/kill -TERM " + std::to_string(pid_), 5000);
    // Gone when the port no longer greets.
    for (int wait = 0; wait < 100 && Greets(address_, port_); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pid_ = -1;
}
