// Download throughput from a local pyftpdlib server: our client beside curl, fetching the same
// 200 MB file from the same server in the same run. Each side connects, logs in, fetches and
// closes per round; the best of several rounds counts for each.
//
//   download_throughput [megabytes] [rounds]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "local_ftp_server.h"
#include "temp_folder.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"

namespace {

using Seconds = std::chrono::duration<double>;

bool FetchWithOurClient(const std::string& local)
{
    bool fetched = ftpOpen(1, "127.0.0.1", LocalFtpServer::kUser, LocalFtpServer::kPassword) &&
                   ftpDownload(1, "remote.bin", local.c_str(), 0);
    ftpClose(1);
    return fetched;
}

bool FetchWithCurl(uint16_t port, const std::string& local)
{
    std::string url = "ftp://127.0.0.1:" + std::to_string(port) + "/remote.bin";
    std::string account = std::string(LocalFtpServer::kUser) + ":" + LocalFtpServer::kPassword;
    pid_t pid = fork();
    if (pid == 0) {
        // Passive mode and binary, as our client does.
        execlp("curl", "curl", "--silent", "--show-error", "--disable-epsv", "--user",
               account.c_str(), "--output", local.c_str(), url.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Seconds for one fetch, or a negative value when it failed or came out short.
double TimeFetch(size_t size, const std::string& local, const std::function<bool()>& fetch)
{
    unlink(local.c_str());
    auto start = std::chrono::steady_clock::now();
    bool fetched = fetch();
    double seconds = Seconds(std::chrono::steady_clock::now() - start).count();
    return fetched && ReadBytes(local).size() == size ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv)
{
    size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    size_t size = megabytes << 20;

    TempFolder remote;
    TempFolder local;
    WriteBytes(remote / "remote.bin", PatternBytes(size));
    LocalFtpServer server(remote.path().string());
    ftpUsePortForTesting(server.port());
    networkStart();

    // Rounds alternate between the two, so a busy moment on the machine hits both alike.
    std::string target = local / "local.bin";
    double ours = 1e30;
    double curl = 1e30;
    for (int round = 0; round < rounds; ++round) {
        double oursNow = TimeFetch(size, target, [&] { return FetchWithOurClient(target); });
        double curlNow = TimeFetch(size, target, [&] { return FetchWithCurl(server.port(), target); });
        if (oursNow < 0 || curlNow < 0) {
            std::fprintf(stderr, "a download failed (ours %s, curl %s)\n", oursNow < 0 ? "failed" : "ok",
                         curlNow < 0 ? "failed" : "ok");
            return 1;
        }
        ours = std::min(ours, oursNow);
        curl = std::min(curl, curlNow);
    }
    networkStop();
    double mb = static_cast<double>(size) / (1 << 20);
    std::printf("file: %zu MB from pyftpdlib on loopback, best of %d rounds each\n", megabytes, rounds);
    std::printf("ours: %8.1f MB/s (%.3f s)\n", mb / ours, ours);
    std::printf("curl: %8.1f MB/s (%.3f s)\n", mb / curl, curl);
    std::printf("ours / curl throughput: %.2f\n", curl / ours);
    return 0;
}
