#pragma once
// Debian's pyftpdlib serving a folder on a free loopback port, with the update server's
// account, for as long as the object lives.
#include <sys/types.h>

#include <cstdint>
#include <string>

class LocalFtpServer {
public:
    static constexpr const char* kUser = "quillmarsh-games";
    static constexpr const char* kPassword = "pldmqo283";

    // Starts the server and waits until it greets; throws when it cannot be started.
    explicit LocalFtpServer(const std::string& root);
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    uint16_t port() const { return port_; }

private:
    bool TryStart(const std::string& root);
    void Stop();

    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// A loopback port that was free a moment ago.
uint16_t FreeLoopbackPort();
