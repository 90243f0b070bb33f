/*
 * Builds the command-line arguments for the test HTTPS server script and reads the files it keeps
 * in state_, while Start and Stop run and end the process for each platform. The rules and the
 * request log are plain files in state_, so SetRules and Requests work on them while the server
 * runs.
 */
#include "local_https_server.h"

#include <fstream>

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates, const std::string& root,
                                   const std::string& certificate, const std::string& bind)
{
    // The rules file is written before Start, so it already exists when its path is handed to the
    // script.
    SetRules("{}");
    Start({"--root", HostPath(root), "--cert", HostPath(certificates.File(certificate + ".pem")), "--key",
           HostPath(certificates.File(certificate + ".key")), "--rules", HostPath(state_ / "rules.json"), "--bind",
           bind, "--log", HostPath(state_ / "requests.log")});
}

LocalHttpsServer::LocalHttpsServer(Proxy)
{
    Start({"--proxy", "--log", HostPath(state_ / "requests.log")});
}

LocalHttpsServer::~LocalHttpsServer()
{
    Stop();
}

std::string LocalHttpsServer::Address(const std::string& path, const std::string& host) const
{
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return "https://" + shown + ":" + std::to_string(port_) + path;
}

void LocalHttpsServer::SetRules(const std::string& json)
{
    WriteBytes(state_ / "rules.json", json);
}

std::vector<std::string> LocalHttpsServer::Requests() const
{
    std::vector<std::string> lines;
    std::ifstream log(state_ / "requests.log");
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
}
