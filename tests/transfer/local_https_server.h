#pragma once
// A local HTTPS server (Python's http.server with ssl, tests/transfer/https_test_server.py)
// serving a folder, with certificates that openssl made for the test; or a CONNECT proxy. The
// client trusts the test's authority through the HTTP layer's test seam, never the machine.
#include <cstdint>
#include <string>
#include <vector>

#include "temp_folder.h"

// A certificate authority and the server certificates it signed (make_test_certificates.sh):
// "server" (good), "expired", "untrusted" (self-signed), each as NAME.pem and NAME.key.
class TestCertificates {
public:
    TestCertificates();
    std::string authority() const { return folder_ / "ca.pem"; }
    std::string File(const std::string& name) const { return folder_ / name; }

private:
    TempFolder folder_;
};

class LocalHttpsServer {
public:
    // Serves root with the named certificate on the loopback address bind.
    LocalHttpsServer(const TestCertificates& certificates, const std::string& root,
                     const std::string& certificate = "server", const std::string& bind = "127.0.0.1");
    // A plain-HTTP CONNECT proxy on 127.0.0.1 instead.
    struct Proxy {};
    explicit LocalHttpsServer(Proxy);
    ~LocalHttpsServer();
    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    uint16_t port() const { return port_; }
    // "https://HOST:PORT" + path; host 127.0.0.1 unless told.
    std::string Address(const std::string& path, const std::string& host = "127.0.0.1") const;
    // How paths misbehave from now on: a JSON object of path to rule (see the script).
    void SetRules(const std::string& json);
    // The paths asked for so far (a proxy: "CONNECT host:port"), in order.
    std::vector<std::string> Requests() const;

private:
    // Starts the script with these arguments (paths as the Linux side names them) and reads the
    // port it prints; throws when it does not start.
    void Start(std::vector<std::string> arguments);
    void Stop();

    TempFolder state_;
    long pid_ = -1;
    uint16_t port_ = 0;
};

// The path as the Linux programs that serve the tests name it: the same on Linux, wine's Unix
// path on Windows.
std::string HostPath(const std::string& path);
