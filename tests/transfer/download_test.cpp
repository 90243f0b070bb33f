// Downloads against scripted replies: the order of the steps, the accepted codes, the local
// file and transferStatus, in the foreground and the background.
#include "test_sockets.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "scripted_fixture.h"
#include "transfer/connection_table.h"

namespace {

const std::string kPayload = PatternBytes(10000);
const std::string kPart = kPayload.substr(0, 5000);

// After the download a directory command must still get its own reply: the download left
// no reply line behind and took none of the next.
const Script kProbe = {S::Receive(), S::Send("257 \"probe\" created\r\n")};
const std::vector<std::string> kRetr = {"TYPE I", "SIZE remote.bin", "EPSV", "PASV", "RETR remote.bin"};

struct DownloadCase {
    const char* name;
    Script script;  // after the login, before the probe
    int32_t result;
    std::optional<std::string> file;    // the local file afterwards; none when not made
    std::vector<std::string> commands;  // after the login, before the probe
};
void PrintTo(const DownloadCase& c, std::ostream* out) { *out << c.name; }

class Download : public ScriptedFtp,
                 public testing::WithParamInterface<std::tuple<DownloadCase, bool>> {};

TEST_P(Download, FollowsTheReplies)
{
    const auto& [c, background] = GetParam();
    // clang-format off
    Serve(Join({LoginScript(), c.script, kProbe}));
    // clang-format on
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "local.bin";

    int32_t started = ftpDownload(1, "remote.bin", local.c_str(), background);
    int32_t status = ftpAwaitDownload(1);
    EXPECT_EQ(started, background ? 1 : c.result);
    EXPECT_EQ(status, c.result ? -3 : -2);
    EXPECT_EQ(transferStatus(1), status);
    if (c.file) {
        EXPECT_EQ(ReadBytes(local), *c.file);
    } else {
        EXPECT_FALSE(std::filesystem::exists(local));
    }
    EXPECT_EQ(ftpMakeDirectory(1, "probe"), 1);
    std::vector<std::string> commands = LoginThen(c.commands);
    commands.push_back("MKD probe");
    EXPECT_EQ(CommandsAfterClose(), commands);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Replies, Download,
    testing::Combine(
        testing::Values(
            DownloadCase{"Accepted150",
                         Join({UpToRetr("150 Opening BINARY mode data connection\r\n"),
                               {S::AcceptData(), S::SendData(kPayload), S::CloseData(),
                                S::Send("226 Transfer complete\r\n")}}),
                         1, kPayload, kRetr},
            DownloadCase{"Accepted125",
                         Join({UpToRetr("125 Data connection already open\r\n"),
                               {S::AcceptData(), S::SendData(kPayload), S::CloseData(),
                                S::Send("226 Transfer complete\r\n")}}),
                         1, kPayload, kRetr},
            DownloadCase{"EmptyFile",
                         Join({UpToRetr("150 Opening\r\n"),
                               {S::AcceptData(), S::CloseData(), S::Send("226 Transfer complete\r\n")}}),
                         1, "", kRetr},
            DownloadCase{"OpeningAndCompletionInOnePiece",
                         Join({{S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize), S::Receive(), S::SendPassive(),
                                S::Receive(), S::AcceptData(), S::SendData(kPayload), S::CloseData(),
                                S::Send("150 Opening\r\n226 Transfer complete\r\n")}}),
                         1, kPayload, kRetr},
            DownloadCase{"PassiveReplyNamingAnotherHost",
                         Join({{S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize),
                                S::Receive(), S::SendPassive("10,0,0,5"), S::Receive(), S::Send("150 Opening\r\n"),
                                S::AcceptData(), S::SendData(kPayload), S::CloseData(),
                                S::Send("226 Transfer complete\r\n")}}),
                         1, kPayload, kRetr},
            DownloadCase{"BareTwoAsFinalReply",
                         Join({UpToRetr("150 Opening\r\n"),
                               {S::AcceptData(), S::SendData(kPayload), S::CloseData(), S::Send("2\r\n")}}),
                         0, kPayload, kRetr},
            DownloadCase{"FinalReplySplitInsideItsCode",
                         Join({UpToRetr("150 Opening\r\n"),
                               {S::AcceptData(), S::SendData(kPayload), S::CloseData(), S::Send("2"), S::Pause(),
                                S::Send("26 Transfer complete\r\n")}}),
                         1, kPayload, kRetr},
            DownloadCase{"Refused550", UpToRetr("550 No such file\r\n"), 0, std::nullopt, kRetr},
            DownloadCase{"ClosedEarlyAndAborted",
                         Join({UpToRetr("150 Opening\r\n"),
                               {S::AcceptData(), S::SendData(kPart), S::CloseData(),
                                S::Send("426 Connection closed; transfer aborted\r\n")}}),
                         0, kPart, kRetr},
            DownloadCase{"TypeRefused", {S::Receive(), S::Send("504 Not implemented\r\n")}, 0, std::nullopt,
                         {"TYPE I"}},
            DownloadCase{"PassiveRefused",
                         {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize),
                          S::Receive(), S::Send("502 Not here\r\n")},
                         0, std::nullopt, {"TYPE I", "SIZE remote.bin", "EPSV", "PASV"}},
            DownloadCase{"PassiveWithFiveNumbers",
                         {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize),
                          S::Receive(), S::Send("227 Entering Passive Mode (127,0,0,1,4)\r\n")},
                         0, std::nullopt, {"TYPE I", "SIZE remote.bin", "EPSV", "PASV"}},
            DownloadCase{"PassiveNumberAbove255",
                         {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize),
                          S::Receive(), S::Send("227 Entering Passive Mode (127,0,0,1,4,256)\r\n")},
                         0, std::nullopt, {"TYPE I", "SIZE remote.bin", "EPSV", "PASV"}}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<DownloadCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Background" : "Foreground");
    });
// clang-format on

TEST_F(ScriptedFtp, PassiveDataGoesToTheReplysPortOnTheControlConnectionsServer)
{
    // The reply's numbers 127,0,0,2,19,137 name port 5001 on 127.0.0.2, where another
    // listener waits; the data waits on port 5001 of the control connection's 127.0.0.1.
    ScriptedServer& server =
        // clang-format off
        Serve(Join({LoginScript(),
                    {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize), S::Receive(),
                     S::SendPassive("127,0,0,2"),
                     S::Receive(), S::Send("150 Opening\r\n"), S::AcceptData(), S::SendData(kPayload),
                     S::CloseData(), S::Send("226 Done\r\n")}}),
              5001);
    // clang-format on
    if (server.dataPort() == 5001) {
        EXPECT_EQ(server.PassiveReply("127,0,0,2"), "227 Entering Passive Mode (127,0,0,2,19,137)\r\n");
    }
    int other = ListenOnLoopback(server.dataPort(), "127.0.0.2");
    ASSERT_GE(other, 0);
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "local.bin";
    EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(local), kPayload);
    EXPECT_FALSE(WaitTestSocket(other, 0)) << "the client connected to the address in the reply";
    CloseTestSocket(other);
}

// A failed transfer does not wait for the server's final reply, which may never come: the
// control connection is given up, so later commands fail at once instead of reading that reply.
TEST_F(ScriptedFtp, LocalFileThatCannotBeMadeFailsAtOnce)
{
    // clang-format off
    Serve(Join({LoginScript(), UpToRetr("150 Opening\r\n"),
                {S::AcceptData(), S::Hold(), S::CloseData(), S::Send("426 Aborted\r\n")}, kProbe}));
    // clang-format on
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "missing-folder/local.bin";
    EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 0), 0);
    EXPECT_EQ(transferStatus(1), -2);
    EXPECT_FALSE(std::filesystem::exists(local));
    EXPECT_EQ(ftpMakeDirectory(1, "probe"), 0);
    EXPECT_EQ(ftpIsOpen(1), 1);
    server_->Release();
}

TEST_F(ScriptedFtp, LocalNameIsTheSystemsOwn)
{
    // clang-format off
    Serve(Join({LoginScript(), UpToRetr("150 Opening\r\n"),
                {S::AcceptData(), S::SendData("12"), S::CloseData(), S::Send("226 Done\r\n")}}));
    // clang-format on
    ASSERT_EQ(Open(), 1);
    std::filesystem::create_directory(local_.path() / "sub");
    // Windows-1252 "Grüße" below a backslash.
    std::string local = local_.path().string() + "\\sub\\Gr\xFC\xDF"
                                                 "e.txt";
    EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(local_ / "sub/Grüße.txt"), "12");
}

// The status goes -1, then the byte count, then -3 or -2; the server holds at each point
// until the test saw it.
void WaitForStatus(int32_t number, int32_t status)
{
    int32_t now;
    while ((now = transferStatus(number)) != status && now != -2 && now != -3)
        std::this_thread::yield();
    ASSERT_EQ(now, status);
}

TEST_F(ScriptedFtp, TransferStatusGoesFromStartThroughTheBytesToTheEnd)
{
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut by a reset" : "complete");
        // clang-format off
        ScriptedServer& server = Serve(Join(
            {LoginScript(),
             {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(kNoSize), S::Receive(), S::SendPassive(),
              S::Receive(), S::Hold(), S::Send("150 Opening\r\n"), S::AcceptData(),
              S::SendData(kPart), S::Hold()},
             cut ? Script{S::ResetData(), S::Send("426 Connection reset\r\n")}
                 : Script{S::SendData(kPayload.substr(kPart.size())), S::CloseData(),
                          S::Send("226 Transfer complete\r\n")}}));
        // clang-format on
        ASSERT_EQ(Open(), 1);
        EXPECT_EQ(transferStatus(1), 0);
        std::string local = local_ / "local.bin";
        std::filesystem::remove(local);
        ASSERT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 1), 1);
        EXPECT_EQ(transferStatus(1), -1);  // the server holds back its answer to RETR
        EXPECT_FALSE(std::filesystem::exists(local));
        server.Release();
        WaitForStatus(1, static_cast<int32_t>(kPart.size()));
        EXPECT_EQ(ReadBytes(local), kPart);
        server.Release();
        EXPECT_EQ(ftpAwaitDownload(1), cut ? -2 : -3);
        EXPECT_EQ(transferStatus(1), cut ? -2 : -3);
        EXPECT_EQ(ReadBytes(local), cut ? kPart : kPayload);
        ftpClose(1);
    }
}

// Waits until the download has written something.
void WaitForBytes(int32_t number)
{
    while (transferStatus(number) <= 0) std::this_thread::yield();
}

// Closing while a background download runs stops it, though the server would stream on
// forever: the closer returns, the download ends with -2 and its partial file stays.
TEST_F(ScriptedFtp, ClosingStopsARunningDownload)
{
    std::unique_ptr<ScriptedServer> next;
    const auto closers = Closers(next);
    for (const auto& [name, closer] : closers) {
        SCOPED_TRACE(name);
        // clang-format off
        ScriptedServer& server = Serve(Join({LoginScript(), UpToRetr("150 Opening\r\n"),
                                             {S::AcceptData(), S::StreamData(), S::Send("426 Aborted\r\n")}}));
        // clang-format on
        ASSERT_EQ(Open(), 1);
        std::shared_ptr<FtpConnection> running = FindConnection(1);  // its status outlives the number
        std::string local = local_ / "local.bin";
        ASSERT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 1), 1);
        WaitForBytes(1);

        closer();
        EXPECT_EQ(running->transferStatus.load(), -2);
        EXPECT_EQ(server.Commands(), LoginThen(kRetr));
        std::string partial = ReadBytes(local);
        EXPECT_FALSE(partial.empty());
        EXPECT_EQ(partial.find_first_not_of(ScriptedServer::kStreamByte), std::string::npos);
        ftpClose(1);
    }
}

// A command issued while a background download runs waits for its end, and then gets its own
// reply; the download gets the final reply meant for it.
TEST_F(ScriptedFtp, CommandWaitsForARunningDownload)
{
    // clang-format off
    ScriptedServer& server = Serve(Join(
        {LoginScript(), UpToRetr("150 Opening\r\n"),
         {S::AcceptData(), S::SendData(kPart), S::Hold(), S::SendData(kPayload.substr(kPart.size())),
          S::CloseData(), S::Send("226 Transfer complete\r\n")},
         kProbe}));
    // clang-format on
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "local.bin";
    ASSERT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 1), 1);
    WaitForStatus(1, static_cast<int32_t>(kPart.size()));
    std::atomic<int32_t> made{-1};
    std::thread command([&] { made = ftpMakeDirectory(1, "probe"); });
    server.Release();
    command.join();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(ftpAwaitDownload(1), -3);
    EXPECT_EQ(ReadBytes(local), kPayload);
    std::vector<std::string> commands = LoginThen(kRetr);
    commands.push_back("MKD probe");
    EXPECT_EQ(CommandsAfterClose(), commands);
}

}  // namespace
