// Servers that stay silent or send replies beyond the reader's limits: the command fails,
// nothing overflows, and the connection stays open.
#include <filesystem>
#include <functional>

#include "scripted_fixture.h"

namespace {

// Joins count copies of line; Lines("257-x\r\n", 127) gives 127 continuation lines, to which the
// cases below add one closing "257 end" line, 128 in all.
std::string Lines(const std::string& line, int count)
{
    std::string all;
    for (int i = 0; i < count; ++i) all += line;
    return all;
}

struct HostileCase {
    const char* name;
    // Each script part runs after the server has received "MKD x", so the reply is the only thing
    // the case varies.
    Script reply;  // the answer to "MKD x"
    int32_t result;
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileReply : public ScriptedFtp, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostileReply, FailsTheCommandWithoutOverflow)
{
    Serve(Join({LoginScript(), {S::Receive()}, GetParam().reply}));
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(ftpMakeDirectory(1, "x"), GetParam().result);
    // Every case, failed or not, must leave the control connection open.
    EXPECT_EQ(ftpIsOpen(1), 1);
    // Exactly the login commands and "MKD x" reached the server, so a failure sent nothing more.
    EXPECT_EQ(CommandsAfterClose(), LoginThen({"MKD x"}));
}

// LongestLine is 4 + 2043 + 2 = 2049 bytes and succeeds, while 3000 'x' fails; 128 lines succeed
// and 201 fail. ReplyBeyondTheBuffer sends three 1506-byte lines with pauses between them, so the
// total grows across reads rather than in one piece.
INSTANTIATE_TEST_SUITE_P(
    Replies, HostileReply,
    testing::Values(
        HostileCase{"LongestLine", {S::Send("257 " + std::string(2043, 'x') + "\r\n")}, 1},
        HostileCase{"OverlongLine", {S::Send("257 " + std::string(3000, 'x') + "\r\n")}, 0},
        HostileCase{"LineLongerThanTheBuffer", {S::Send("257 " + std::string(9000, 'x') + "\r\n")}, 0},
        HostileCase{"MostLines", {S::Send(Lines("257-x\r\n", 127) + "257 end\r\n")}, 1},
        HostileCase{"TooManyLines", {S::Send(Lines("257-x\r\n", 200) + "257 end\r\n")}, 0},
        HostileCase{"ReplyBeyondTheBuffer",
                    {S::Send(Lines("257-" + std::string(1500, 'y') + "\r\n", 1)), S::Pause(),
                     S::Send(Lines("257-" + std::string(1500, 'y') + "\r\n", 1)), S::Pause(),
                     S::Send(Lines("257-" + std::string(1500, 'y') + "\r\n", 1)), S::Pause(),
                     S::Send("257 end\r\n")},
                    0},
        HostileCase{"BinaryJunk", {S::Send(std::string("\xff\xfe\0\x01\x02junk\r\n", 11))}, 0},
        HostileCase{"ZeroBytesInTheCode", {S::Send(std::string("25\0 x\r\n", 7))}, 0},
        HostileCase{"CodeOnlyOnTheContinuation", {S::Send("257-yes\r\n550 no\r\n")}, 1}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// With the limit shortened, a silent server fails each kind of wait.
class SilentServer : public ScriptedFtp {
protected:
    // 200 ms keeps each silent wait short; every test below expects a failure once it passes.
    void SetUp() override { ftpUseTimeLimitForTesting(std::chrono::milliseconds(200)); }
};

TEST_F(SilentServer, NoGreetingFailsTheOpen)
{
    // An empty script sends nothing, not even a greeting, so Open fails before any command is
    // sent.
    Serve({});
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(ftpIsOpen(1), 0);
    EXPECT_EQ(server_->Commands(), std::vector<std::string>{});
}

TEST_F(SilentServer, NoReplyFailsTheCommand)
{
    // One reply is silence; the other is a continuation line that is never closed by a final line.
    const Script replies[] = {{}, {S::Send("250-and more to come\r\n")}};
    for (const Script& reply : replies) {
        Serve(Join({LoginScript(), {S::Receive()}, reply}));
        ASSERT_EQ(Open(), 1);
        EXPECT_EQ(ftpChangeDirectory(1, "sub"), 0);
        EXPECT_EQ(ftpIsOpen(1), 1);
        ftpClose(1);
    }
}

TEST_F(SilentServer, NoDataFailsTheDownload)
{
    // A background download reports that it started (1), while a foreground one reports its
    // failure (0), so the expected start value equals background.
    for (int32_t background : {0, 1}) {
        SCOPED_TRACE(background ? "background" : "foreground");
        Serve(Join({LoginScript(),
                    UpToRetr("150 Opening\r\n"),
                    {S::AcceptData(), S::SendData("partial"), S::Hold()}}));
        ASSERT_EQ(Open(), 1);
        std::string local = local_ / "local.bin";
        EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), background), background);
        EXPECT_EQ(ftpAwaitDownload(1), -2);
        // The bytes that arrived before the stall stay in the local file.
        EXPECT_EQ(ReadBytes(local), "partial");
        ftpClose(1);
    }
}

// A server that keeps a reply going forever, a continuation line and an empty line every
// 50 ms, each well within the limit: the limit covers the whole reply, so every kind of
// reply read fails once it passed.
class EndlessReply : public ScriptedFtp {
protected:
    // 500 ms is ten times the 50 ms between repeats, so each piece arrives in time but the whole
    // reply does not.
    void SetUp() override { ftpUseTimeLimitForTesting(std::chrono::milliseconds(500)); }
    static ScriptedServer::Action Endless(const char* code)
    {
        // Each repeat is a continuation line plus an empty line; no final line ever comes.
        return S::Repeat(std::string(code) + "-still going\r\n\r\n", 50);
    }
};

TEST_F(EndlessReply, GreetingFailsTheOpen)
{
    Serve({Endless("220")});
    EXPECT_EQ(Open(), 0);
    EXPECT_EQ(ftpIsOpen(1), 0);
    EXPECT_EQ(server_->Commands(), std::vector<std::string>{});
}

TEST_F(EndlessReply, AnswerFailsTheCommand)
{
    Serve(Join({LoginScript(), {S::Receive(), Endless("257")}}));
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(ftpMakeDirectory(1, "x"), 0);
    EXPECT_EQ(ftpIsOpen(1), 1);
    EXPECT_EQ(CommandsAfterClose(), LoginThen({"MKD x"}));
}

TEST_F(EndlessReply, FinalReplyFailsTheDownload)
{
    // The data arrives whole and the data connection closes; only the final reply never ends.
    Serve(Join({LoginScript(), UpToRetr("150 Opening\r\n"), {S::AcceptData(), S::SendData("whole"), S::CloseData(), Endless("226")}}));
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "local.bin";
    EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 0), 0);
    EXPECT_EQ(transferStatus(1), -2);
    // The failure keeps the file the data connection delivered.
    EXPECT_EQ(ReadBytes(local), "whole");
}

}  // namespace
