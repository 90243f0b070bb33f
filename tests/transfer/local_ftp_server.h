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

    // Starts the server on a loopback address ("127.0.0.1" or "::1"), on the port given or a
    // free one, and waits until it greets; throws when it cannot be started.
    explicit LocalFtpServer(const std::string& root, std::string address = "127.0.0.1", uint16_t port = 0);
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    uint16_t port() const { return port_; }

private:
    bool TryStart(const std::string& root, uint16_t port);
    void Stop();

    std::string address_;
    pid_t pid_ = -1;
    uint16_t port_ = 0;
};

// A port of the loopback address ("127.0.0.1" or "::1") that was free a moment ago.
uint16_t FreeLoopbackPort(const std::string& address = "127.0.0.1");
