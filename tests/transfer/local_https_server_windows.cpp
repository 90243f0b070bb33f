// The test HTTPS server for the Windows tests under wine: the Python script is a Linux program,
// which wine starts like any other (CreateProcess of /bin/sh), handed Unix paths.
#include "local_https_server.h"

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace {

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

}  // namespace

std::string HostPath(const std::string& path)
{
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* unix = convert(std::filesystem::absolute(std::filesystem::u8path(path)).wstring().c_str());
    if (unix == nullptr) return {};
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

TestCertificates::TestCertificates()
{
    // Wine starts a Linux program without waiting for it: the script's last step marks the end.
    RunUnix("/bin/sh -c \"/bin/sh '" KROM_MAKE_TEST_CERTIFICATES "' '" + HostPath(folder_.path().string()) + "'\"", 0);
    for (int wait = 0; wait < 600 && !std::filesystem::exists(folder_.path() / "done"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!std::filesystem::exists(folder_.path() / "done"))
        throw std::runtime_error("openssl could not make the test certificates");
}

void LocalHttpsServer::Start(std::vector<std::string> arguments)
{
    // The shell writes its process number and becomes the server, whose port goes to a file. Wine
    // starts it detached from the test, so it ends itself when the test's own time limit is over.
    std::string command = "/bin/sh -c \"echo $$ > '" + HostPath(state_ / "pid") + "'; exec /usr/bin/timeout " +
                          std::to_string(KROM_TEST_TIMEOUT_SECONDS) + " /usr/bin/python3 '" KROM_HTTPS_TEST_SERVER "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    command += " > '" + HostPath(state_ / "port") + "'\"";
    if (!RunUnix(command, 0)) throw std::runtime_error("the test HTTPS server did not start");
    for (int wait = 0; wait < 200 && port_ == 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream pid(state_ / "pid"), port(state_ / "port");
        long number = 0;
        if (pid_ <= 0 && pid >> number) pid_ = number;
        unsigned value = 0;
        if (port >> value) port_ = static_cast<uint16_t>(value);
    }
    if (port_ == 0) throw std::runtime_error("the test HTTPS server did not start");
}

void LocalHttpsServer::Stop()
{
    // TERM, which timeout hands on to the server (KILL would end timeout alone).
    if (pid_ > 0) RunUnix("/bin/kill -TERM " + std::to_string(pid_), 5000);
    pid_ = -1;
}
