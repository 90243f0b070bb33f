// One file over HTTPS from a local server with a certificate authority of the test's own:
// what arrives, within which limits, and what is refused.
#include "local_ftp_server.h"
#include "local_https_server.h"
#include "temp_folder.h"
#include "transfer/https.h"
#include "trusted_authority.h"
#include "transfer/https_testing.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

const std::string kFile = PatternBytes(200 * 1024, 3);

class HttpsDownloadTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(root.path() / "krom");
        WriteBytes(root / "krom/KROM", kFile);
        httpsTrustOnlyForTesting(certificates.authority());
        httpsUseTimeLimitForTesting(std::chrono::seconds(2));
    }
    void TearDown() override
    {
        httpsTrustOnlyForTesting("");
        httpsUseTimeLimitForTesting(std::chrono::seconds(0));
    }

    // Fetches the address into a new file; its bytes go to `bytes`.
    HttpsEnd Fetch(const std::string& address, DownloadTarget target = {}, std::string* bytes = nullptr)
    {
        const std::string path = files / ("file" + std::to_string(++fetches));
        target.file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_BINARY, 0600);
        std::atomic<int64_t> received{0};
        std::atomic<bool> stop{false};
        const HttpsEnd end = HttpsDownload(address, target, received, stop);
        ::close(target.file);
        if (bytes) *bytes = ReadBytes(path);
        return end;
    }

    TestCertificates certificates;
    TempFolder root;
    TempFolder files;
    int fetches = 0;
};

struct ReplyCase {
    const char* what;
    const char* rule;  // for /krom/KROM
    DownloadTarget limits;
    HttpsEnd end;
    std::optional<std::string> bytes;  // what the file holds, where it matters
};

TEST_F(HttpsDownloadTest, RepliesAndLimits)
{
    LocalHttpsServer server(certificates, root.path().string());
    const ReplyCase cases[] = {
        {"whole, with its length", "{}", {}, HttpsEnd::complete, kFile},
        {"cut short of its Content-Length", R"({"cut": 100000})", {}, HttpsEnd::failed, std::nullopt},
        // HTTP frames the body by its length: what comes beyond it is not the file's.
        {"longer than announced", R"({"extra": 5000})", {}, HttpsEnd::complete, kFile},
        {"announced larger than the cap", "{}", {-1, 1000, false}, HttpsEnd::failed, ""},
        {"endless without a length, capped", R"({"endless": true})", {-1, 300000, false}, HttpsEnd::failed, std::nullopt},
        {"endless without a length, its head kept", R"({"endless": true})", {-1, 4096, true}, HttpsEnd::complete, std::string(4096, 'x')},
        {"a drip below 1 KiB/s", R"({"drip": 50})", {}, HttpsEnd::failed, std::nullopt},
        {"404", R"({"status": 404})", {}, HttpsEnd::failed, ""},
        {"204, no file", R"({"status": 204})", {}, HttpsEnd::failed, ""},
        {"500", R"({"status": 500})", {}, HttpsEnd::failed, ""},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetRules(std::string(R"({"/krom/KROM": )") + c.rule + "}");
        std::string bytes;
        EXPECT_EQ(Fetch(server.Address("/krom/KROM"), c.limits, &bytes), c.end);
        if (c.bytes) {
            EXPECT_TRUE(bytes == *c.bytes) << bytes.size() << " bytes";
        }
    }
}

// A body is whole only when its end is known: its length, its last chunk, or TLS's close_notify.
// A bare TCP close, which anyone on the path can make, fails even after every byte. WinHTTP
// tells neither a proper close nor (under wine) a chunked body's end from a bare close, so on
// Windows only a body with its length is whole. The authority is trusted as the system trusts
// one (on Windows in the machine's ROOT store; wine checks the name "localhost" only).
TEST_F(HttpsDownloadTest, ABodyIsWholeOnlyWhenItsEndIsKnown)
{
#ifdef _WIN32
    constexpr HttpsEnd closedProperly = HttpsEnd::failed;
    constexpr HttpsEnd chunks = HttpsEnd::failed;
#else
    constexpr HttpsEnd closedProperly = HttpsEnd::complete;
    constexpr HttpsEnd chunks = HttpsEnd::complete;
#endif
    httpsTrustOnlyForTesting("");
    const TrustedAuthority trusted(certificates.authority());
    LocalHttpsServer server(certificates, root.path().string());
    const ReplyCase cases[] = {
        {"with its length", "{}", {}, HttpsEnd::complete, kFile},
        {"no length, closed properly", R"({"nolength": true, "tlsclose": true})", {}, closedProperly, std::nullopt},
        {"no length, bare close at the end", R"({"nolength": true})", {}, HttpsEnd::failed, std::nullopt},
        {"no length, bare close half-way", R"({"nolength": true, "cut": 100000})", {}, HttpsEnd::failed, std::nullopt},
        {"no length, one byte, bare close", R"({"nolength": true, "cut": 1})", {}, HttpsEnd::failed, std::nullopt},
        {"chunked, whole", R"({"chunked": true})", {}, chunks, std::nullopt},
        {"chunked, cut by a bare close", R"({"chunked": true, "cut": 100000})", {}, HttpsEnd::failed, std::nullopt},
        {"cut short of its Content-Length", R"({"cut": 100000})", {}, HttpsEnd::failed, std::nullopt},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        server.SetRules(std::string(R"({"/krom/KROM": )") + c.rule + "}");
        std::string bytes;
        EXPECT_EQ(Fetch(server.Address("/krom/KROM", "localhost"), c.limits, &bytes), c.end);
        if (c.end == HttpsEnd::complete) {
            EXPECT_TRUE(bytes == kFile) << bytes.size() << " bytes";
        }
    }
}

TEST_F(HttpsDownloadTest, RedirectsOnlyToHttpsAndAtMostFive)
{
    LocalHttpsServer server(certificates, root.path().string());
    LocalHttpsServer other(certificates, root.path().string());  // another host: localhost
    const std::string elsewhere = other.Address("/krom/KROM", "localhost");
    server.SetRules(R"({"/to-http": {"redirect": "http://127.0.0.1:)" + std::to_string(server.port()) +
                    R"(/krom/KROM"}, "/to-https": {"redirect": ")" + elsewhere + R"("},
                       "/r1": {"redirect": "/r2"}, "/r2": {"redirect": "/r3"}, "/r3": {"redirect": "/r4"},
                       "/r4": {"redirect": "/r5"}, "/r5": {"redirect": "/r6"}, "/r6": {"redirect": "/krom/KROM"},
                       "/r2ok": {"redirect": "/r3"}})");
    std::string bytes;
    EXPECT_EQ(Fetch(server.Address("/to-http")), HttpsEnd::failed);
    EXPECT_EQ(Fetch(server.Address("/to-https"), {}, &bytes), HttpsEnd::complete);
    EXPECT_TRUE(bytes == kFile);
    EXPECT_EQ(other.Requests(), std::vector<std::string>{"/krom/KROM"});
    EXPECT_EQ(Fetch(server.Address("/r2ok"), {}, &bytes), HttpsEnd::complete);  // 5 redirects
    EXPECT_EQ(Fetch(server.Address("/r1")), HttpsEnd::failed);                  // 6 redirects
    // Plain http:// is no address for this client at all.
    EXPECT_EQ(Fetch("http://127.0.0.1:" + std::to_string(server.port()) + "/krom/KROM"), HttpsEnd::failed);
}

TEST_F(HttpsDownloadTest, CertificatesTheAuthorityDidNotSignOrThatExpiredAreRefused)
{
    for (const char* certificate : {"untrusted", "expired"}) {
        SCOPED_TRACE(certificate);
        LocalHttpsServer server(certificates, root.path().string(), certificate);
        std::string bytes;
        EXPECT_EQ(Fetch(server.Address("/krom/KROM"), {}, &bytes), HttpsEnd::untrusted);
        EXPECT_EQ(bytes, "");
        EXPECT_TRUE(server.Requests().empty());
    }
    // And the machine's own store does not know the test's authority.
    LocalHttpsServer server(certificates, root.path().string());
    httpsTrustOnlyForTesting("");
    EXPECT_EQ(Fetch(server.Address("/krom/KROM")), HttpsEnd::untrusted);
}

TEST_F(HttpsDownloadTest, NoServerOrNoHttpsFails)
{
    LocalHttpsServer server(certificates, root.path().string());
    const std::string port = std::to_string(server.port());
    for (const std::string& address : {"https://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/krom/KROM",
                                       "http://127.0.0.1:" + port + "/krom/KROM", "ftp://127.0.0.1:" + port + "/krom/KROM",
                                       std::string("https://no-such-host.invalid/krom/KROM"), std::string("not an address")}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Fetch(address), HttpsEnd::failed);
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(HttpsDownloadTest, ServerOnIpv6AndByName)
{
    LocalHttpsServer server(certificates, root.path().string(), "server", "::1");
    std::string bytes;
    EXPECT_EQ(Fetch(server.Address("/krom/KROM", "::1"), {}, &bytes), HttpsEnd::complete);
    EXPECT_TRUE(bytes == kFile);
}

TEST_F(HttpsDownloadTest, StopEndsADripPromptly)
{
    LocalHttpsServer server(certificates, root.path().string());
    server.SetRules(R"({"/krom/KROM": {"drip": 20}})");
    httpsUseTimeLimitForTesting(std::chrono::seconds(30));
    const std::string path = files / "stopped";
    DownloadTarget target;
    target.file = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_BINARY, 0600);
    std::atomic<int64_t> received{0};
    std::atomic<bool> stop{false};
    std::thread stopper([&] {
        while (received.load() < 5) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(HttpsDownload(server.Address("/krom/KROM"), target, received, stop), HttpsEnd::stopped);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    stopper.join();
    ::close(target.file);
}

// A proxy named in https_proxy carries the request (through CONNECT, so it sees no byte of the
// file), and no_proxy names what goes around it.
TEST_F(HttpsDownloadTest, ProxyFromTheEnvironment)
{
    LocalHttpsServer server(certificates, root.path().string());
    LocalHttpsServer proxy{LocalHttpsServer::Proxy{}};
    const std::string proxyAddress = "http://127.0.0.1:" + std::to_string(proxy.port());
    ::setenv("https_proxy", proxyAddress.c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    std::string bytes;
    EXPECT_EQ(Fetch(server.Address("/krom/KROM", "localhost"), {}, &bytes), HttpsEnd::complete);
    EXPECT_TRUE(bytes == kFile);
    EXPECT_EQ(proxy.Requests(), std::vector<std::string>{"CONNECT localhost:" + std::to_string(server.port())});
    ::setenv("no_proxy", "localhost", 1);
    EXPECT_EQ(Fetch(server.Address("/krom/KROM", "localhost")), HttpsEnd::complete);
    EXPECT_EQ(proxy.Requests().size(), 1u);
    ::unsetenv("https_proxy");
    ::unsetenv("no_proxy");
}

}  // namespace
