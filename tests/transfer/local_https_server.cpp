#include "local_https_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

TestCertificates::TestCertificates()
{
    const std::string command = "/bin/sh '" KROM_MAKE_TEST_CERTIFICATES "' '" + folder_.path().string() + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make the test certificates");
}

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates, const std::string& root,
                                   const std::string& certificate, const std::string& bind)
{
    SetRules("{}");
    Start({"--root", root, "--cert", certificates.File(certificate + ".pem"), "--key",
           certificates.File(certificate + ".key"), "--rules", state_ / "rules.json", "--bind", bind});
}

LocalHttpsServer::LocalHttpsServer(Proxy)
{
    Start({"--proxy"});
}

void LocalHttpsServer::Start(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"python3", KROM_HTTPS_TEST_SERVER, "--log", state_ / "requests.log"});
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv("/usr/bin/python3", argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd entry{out[0], POLLIN, 0};
    char c = 0;
    while (line.find('\n') == std::string::npos && poll(&entry, 1, 10000) > 0 && read(out[0], &c, 1) == 1) line += c;
    close(out[0]);
    port_ = static_cast<uint16_t>(std::atoi(line.c_str()));
    if (pid_ < 0 || port_ == 0) throw std::runtime_error("the test HTTPS server did not start");
}

LocalHttpsServer::~LocalHttpsServer()
{
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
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
