// The client on IPv6 and dual-stack hosts: Debian's pyftpdlib on ::1 and on 127.0.0.1, a name
// with an address of each family, and servers that take "EPSV" or refuse it.
#include <gtest/gtest.h>

#include <memory>

#include "local_ftp_server.h"
#include "scripted_fixture.h"
#include "temp_folder.h"
#include "transfer/addresses.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"
#include "transfer/passive.h"

namespace {

constexpr const char* kDualName = "dual.krom.test";

class DualStack : public testing::Test {
protected:
    void SetUp() override
    {
        // The limit keeps a connection attempt to a closed address from stalling the test.
        // TearDown sets it back.
        ftpUseTimeLimitForTesting(std::chrono::seconds(5));
        ftpResolveNameForTesting(kDualName, {"::1", "127.0.0.1"});
    }
    void TearDown() override
    {
        networkStop();
        // Every override set in SetUp or FetchFrom is cleared here, so the next test starts
        // without them.
        ftpResolveNameForTesting(kDualName, {});
        ftpUsePortForTesting(0);
        ftpUseTimeLimitForTesting(std::chrono::milliseconds(0));
    }
    // Logs in at host and fetches "file.txt"; its bytes, or "(failed)".
    std::string FetchFrom(const char* host, uint16_t port)
    {
        // The override port is used whatever the host, so a single server port serves lookups by
        // address and by kDualName alike.
        ftpUsePortForTesting(port);
        // Connection number 1 is reused by every call and freed by ftpClose below. "(no login)"
        // tells a server that could not be reached apart from a download that failed.
        if (ftpOpen(1, host, LocalFtpServer::kUser, LocalFtpServer::kPassword) == 0) return "(no login)";
        const std::string local = local_ / "file.txt";
        const bool fetched = ftpDownload(1, "file.txt", local.c_str(), 0) == 1;
        ftpClose(1);
        return fetched ? ReadBytes(local) : "(failed)";
    }

    // Each server gets its own folder with a file of different content, so the returned bytes show
    // which family's server answered.
    TempFolder six_;
    TempFolder four_;
    TempFolder local_;
};

TEST_F(DualStack, ServersOnEachLoopbackAddressAndOnAName)
{
    WriteBytes(six_ / "file.txt", "over IPv6");
    WriteBytes(four_ / "file.txt", "over IPv4");
    {
        SCOPED_TRACE("IPv6 only, by address and by a name whose IPv4 address is closed");
        LocalFtpServer server(six_.path().string(), "::1");
        EXPECT_EQ(FetchFrom("::1", server.port()), "over IPv6");
        EXPECT_EQ(FetchFrom(kDualName, server.port()), "over IPv6");
        EXPECT_EQ(FetchFrom("127.0.0.1", server.port()), "(no login)");
    }
    {
        SCOPED_TRACE("IPv4 only, by address and by a name whose IPv6 address is closed");
        LocalFtpServer server(four_.path().string(), "127.0.0.1");
        EXPECT_EQ(FetchFrom("127.0.0.1", server.port()), "over IPv4");
        // kDualName tries ::1 first, where nothing listens on this port, and then reaches the IPv4
        // server.
        EXPECT_EQ(FetchFrom(kDualName, server.port()), "over IPv4");
    }
}

// With both answering, the name's IPv6 address is taken: it is tried first, and the IPv4 attempt
// starts only when it has not connected after the attempt delay.
TEST_F(DualStack, BothAnsweringIpv6Wins)
{
    WriteBytes(six_ / "file.txt", "over IPv6");
    WriteBytes(four_ / "file.txt", "over IPv4");
    LocalFtpServer six(six_.path().string(), "::1");
    std::unique_ptr<LocalFtpServer> four;
    try {
        four = std::make_unique<LocalFtpServer>(four_.path().string(), "127.0.0.1", six.port());
    } catch (const std::exception&) {
        GTEST_SKIP() << "port " << six.port() << " is taken on 127.0.0.1";
    }
    EXPECT_EQ(FetchFrom(kDualName, six.port()), "over IPv6");
}

TEST(Endpoints, TheFamiliesTakeTurnsIpv6First)
{
    // Three IPv4 addresses and one IPv6 address, with the IPv6 one third in the resolver's order.
    ftpResolveNameForTesting("many.krom.test", {"127.0.0.1", "127.0.0.2", "::1", "127.0.0.3"});
    const std::vector<Endpoint> endpoints = ResolveEndpoints("many.krom.test", 21);
    ftpResolveNameForTesting("many.krom.test", {});
    std::vector<int> families;
    for (const Endpoint& endpoint : endpoints) families.push_back(endpoint.family);
    // The families alternate starting with IPv6. Once the single IPv6 address is used, the three
    // IPv4 ones follow, so all four remain in the list.
    EXPECT_EQ(families, (std::vector<int>{AF_INET6, AF_INET, AF_INET, AF_INET}));
    // An empty name and a name that does not resolve both give an empty list.
    EXPECT_TRUE(ResolveEndpoints("", 21).empty());
    EXPECT_TRUE(ResolveEndpoints("no such host.invalid", 21).empty());
}

TEST(ExtendedPassiveReply, TakesThePortBetweenTheDelimiters)
{
    // clang-format off
    const struct {
        const char* line;
        bool parsed;
        uint16_t port;
    } cases[] = {
        {"229 Entering Extended Passive Mode (|||6446|)", true, 6446},
        {"229 (!!!65535!)", true, 65535},
        {"229 Extended (|||1|) and more", true, 1},
        {"229 Entering Extended Passive Mode (|||0|)", false, 0},
        {"229 Entering Extended Passive Mode (|||65536|)", false, 0},
        {"229 Entering Extended Passive Mode (||6446|)", false, 0},
        {"229 Entering Extended Passive Mode (|1|::1|6446|)", false, 0},
        {"229 Entering Extended Passive Mode (|||6446)", false, 0},
        {"229 Entering Extended Passive Mode (|||99999999999|)", false, 0},
        {"229 Entering Extended Passive Mode", false, 0},
        {"227 Entering Passive Mode (127,0,0,1,4,1)", false, 0},
        {"229 (111222|)", false, 0},
        // The port field is one to five decimal digits, leading zeros counted among them.
        {"229 (|||06446|)", true, 6446},
        {"229238(]]]043297]]]2", false, 0},
        {"229 (|||000001|)", false, 0},
    };
    // clang-format on
    for (const auto& c : cases) {
        uint16_t port = 0;
        // The delimiter may be any character, written three times before the digits and once
        // after: "!!!65535!" gives 65535. Ports 0 and 65536, only two leading delimiters, an
        // address between them or a missing closing delimiter all fail. Five digits with a leading
        // zero pass, but six digits do not.
        EXPECT_EQ(ParseExtendedPassiveReply(c.line, port), c.parsed) << c.line;
        // The port is compared only when parsing succeeds.
        if (c.parsed) {
            EXPECT_EQ(port, c.port) << c.line;
        }
    }
}

// The body that both scripted tests serve over the data connection and then compare with the
// downloaded file.
const std::string kBody = "data over the extended passive port";

TEST_F(ScriptedFtp, ExtendedPassiveNeedsNoPasv)
{
    // The script answers TYPE I, SIZE with kNoSize, EPSV with an extended passive reply, and RETR.
    // It has no PASV step, so the data connection must use the port from the EPSV reply.
    Serve(Join({LoginScript(),
                {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize), S::Receive(),
                 S::SendExtendedPassive(), S::Receive(), S::Send("150 Opening\r\n"), S::AcceptData(),
                 S::SendData(kBody), S::CloseData(), S::Send("226 Done\r\n")}}));
    ASSERT_EQ(Open(), 1);
    const std::string local = local_ / "file";
    EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(local), kBody);
    EXPECT_EQ(CommandsAfterClose(), LoginThen({"TYPE I", "SIZE remote.bin", "EPSV", "RETR remote.bin"}));
}

// A server that does not know EPSV (500 or 502) gets PASV, and on that connection PASV only from
// then on; any other refusal, or a reply that names no port, fails the download.
TEST_F(ScriptedFtp, ExtendedPassiveRefusals)
{
    // The steps each download starts with: TYPE I, then SIZE answered with kNoSize.
    const Script download = {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize)};
    const Script rest = {S::Receive(), S::Send("150 Opening\r\n"), S::AcceptData(), S::SendData(kBody), S::CloseData(),
                         S::Send("226 Done\r\n")};
    // clang-format off
    const struct {
        const char* reply;
        int32_t result;
        std::vector<std::string> commands;
    } cases[] = {
        {"500 Syntax error, command unrecognized\r\n", 1,
         {"TYPE I", "SIZE remote.bin", "EPSV", "PASV", "RETR remote.bin", "TYPE I", "SIZE remote.bin", "PASV",
          "RETR remote.bin"}},
        {"502 Command not implemented\r\n", 1,
         {"TYPE I", "SIZE remote.bin", "EPSV", "PASV", "RETR remote.bin", "TYPE I", "SIZE remote.bin", "PASV",
          "RETR remote.bin"}},
        {"425 Can't open data connection\r\n", 0, {"TYPE I", "SIZE remote.bin", "EPSV"}},
        {"229 Entering Extended Passive Mode (127,0,0,1,4,1)\r\n", 0, {"TYPE I", "SIZE remote.bin", "EPSV"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const Script refused = {S::OwnExtendedPassive(), S::Receive(), S::Send(c.reply)};
        const Script passive = {S::Receive(), S::SendPassive()};
        // A 500 or 502 refusal plays two downloads: the first goes from EPSV to PASV, and the
        // second asks PASV straight away, which gives the nine expected commands. The other
        // replies end the script after the refusal.
        Serve(c.result == 1 ? Join({LoginScript(), download, refused, passive, rest, download, passive, rest})
                            : Join({LoginScript(), download, refused}));
        ASSERT_EQ(Open(), 1);
        const std::string local = local_ / "file";
        EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 0), c.result);
        if (c.result == 1) {
            EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 1), 1);
            EXPECT_EQ(ftpAwaitDownload(1), -3);
            EXPECT_EQ(ReadBytes(local), kBody);
        }
        EXPECT_EQ(CommandsAfterClose(), LoginThen(c.commands));
    }
}

}  // namespace
