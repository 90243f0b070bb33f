// Greeting and login against scripted replies.
#include "local_ftp_server.h"
#include "scripted_fixture.h"

namespace {

struct LoginCase {
    const char* name;
    Script script;
    int32_t opened;
    std::vector<std::string> commands;
};
// Lets gtest show each case by its name rather than by a dump of its bytes.
void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

class Login : public ScriptedFtp, public testing::WithParamInterface<LoginCase> {};

TEST_P(Login, AcceptsOnlyTheExpectedReplies)
{
    Serve(GetParam().script);
    EXPECT_EQ(Open(), GetParam().opened);
    EXPECT_EQ(ftpIsOpen(1), GetParam().opened);
    EXPECT_EQ(CommandsAfterClose(), GetParam().commands);
}

// Plays the given greeting, then answers USER with 331 and PASS with 230. The login succeeds
// unless the greeting itself derails it.
Script Greeting(Script greeting)
{
    return Join({greeting, {S::Receive(), S::Send("331 Password required\r\n"), S::Receive(), S::Send("230 Logged in\r\n")}});
}

// Sends a one-line greeting and answers USER with 331, then plays the given answer to the
// password.
Script PasswordAnswer(Script answer)
{
    return Join({{S::Send("220 Ready\r\n"), S::Receive(), S::Send("331 Password required\r\n"),
                  S::Receive()},
                 answer});
}

// Greetings sent in several lines or in pieces log in. A non-reply line inside a multi-line
// greeting leaves the login failed after only USER is sent. A 230 right after USER is refused, and
// a 421 greeting does not stop the login.
INSTANTIATE_TEST_SUITE_P(
    Replies, Login,
    testing::Values(
        LoginCase{"GreetingOfSeveralLines",
                  Greeting({S::Send("220-Welcome\r\n220-to the server\r\n220 Ready\r\n")}), 1, kLogin},
        LoginCase{"GreetingInPieces",
                  Greeting({S::Send("220-Welcome\r\n"), S::Pause(), S::Send("220-to the server\r\n"),
                            S::Pause(), S::Send("220 Ready\r\n")}),
                  1, kLogin},
        LoginCase{"GreetingSplitInsideALine",
                  Greeting({S::Send("220-Wel"), S::Pause(), S::Send("come\r\n220 Ready\r\n")}), 1, kLogin},
        // The plain line ends the greeting; "220 Ready" is then read as the answer to USER.
        LoginCase{"GreetingSplitInsideItsLastLine",
                  Greeting({S::Send("220 Rea"), S::Pause(300), S::Send("dy\r\n")}), 1, kLogin},
        LoginCase{"GreetingEndedByAPlainLine",
                  Greeting({S::Send("220-Welcome\r\nplain text\r\n220 Ready\r\n")}),
                  0,
                  {"USER quillmarsh-games"}},
        LoginCase{"HyphenThenBlank230", PasswordAnswer({S::Send("230-Welcome\r\n230 Logged in\r\n")}), 1,
                  kLogin},
        LoginCase{"HyphenThenBlank230InPieces",
                  PasswordAnswer({S::Send("230-Welcome\r\n"), S::Pause(), S::Send("230 Logged in\r\n")}),
                  1, kLogin},
        LoginCase{"230SplitInsideItsCode",
                  PasswordAnswer({S::Send("23"), S::Pause(), S::Send("0 Logged in\r\n")}), 1, kLogin},
        LoginCase{"230RightAfterUser",
                  {S::Send("220 Ready\r\n"), S::Receive(), S::Send("230 No password needed\r\n")},
                  0,
                  {"USER quillmarsh-games"}},
        LoginCase{"UserRefused", {S::Send("220 Ready\r\n"), S::Receive(), S::Send("530 Not you\r\n")}, 0, {"USER quillmarsh-games"}},
        LoginCase{"PasswordRefused", PasswordAnswer({S::Send("530 Login incorrect\r\n")}), 0, kLogin},
        LoginCase{"GreetingCodeIsIgnored", Greeting({S::Send("421 Busy, but go on\r\n")}), 1, kLogin}),
    [](const testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

// A null host, user or password, a negative number or 1 << 30 opens nothing. Every call on a
// number that is not open returns 0, and networkStart still returns 1 afterwards.
TEST_F(ScriptedFtp, AbsentArgumentsAndBadNumbersOpenNothing)
{
    Serve({});
    EXPECT_EQ(ftpOpen(1, nullptr, "u", "p"), 0);
    EXPECT_EQ(ftpOpen(1, "127.0.0.1", nullptr, "p"), 0);
    EXPECT_EQ(ftpOpen(1, "127.0.0.1", "u", nullptr), 0);
    EXPECT_EQ(ftpOpen(-1, "127.0.0.1", "u", "p"), 0);
    EXPECT_EQ(ftpOpen(1 << 30, "127.0.0.1", "u", "p"), 0);
    // 15 and 16 lie on each side of the first sixteen numbers, and 1000 and 1 << 30 lie far beyond
    // them.
    for (int32_t number : {-1, 0, 1, 15, 16, 1000, 1 << 30}) {
        EXPECT_EQ(ftpIsOpen(number), 0);
        EXPECT_EQ(ftpMakeDirectory(number, "x"), 0);
        EXPECT_EQ(ftpChangeDirectory(number, "x"), 0);
        EXPECT_EQ(ftpDownload(number, "a", "b", 0), 0);
        EXPECT_EQ(transferStatus(number), 0);
        EXPECT_EQ(ftpAwaitDownload(number), 0);
        ftpClose(number);
    }
    EXPECT_EQ(networkStart(), 1);
}

TEST_F(ScriptedFtp, AccountWithLineBreaksIsNotSent)
{
    Serve(LoginScript());
    // A CR or LF in the user or the password makes ftpOpen return 0 without connecting, so an
    // embedded "DELE x" line never reaches the server.
    EXPECT_EQ(ftpOpen(1, "127.0.0.1", "quillmarsh-games\r\nDELE x", "pldmqo283"), 0);
    EXPECT_EQ(ftpOpen(1, "127.0.0.1", "quillmarsh-games", "pldmqo283\nDELE x"), 0);
    EXPECT_EQ(ftpIsOpen(1), 0);
    // The server's only connection is the next one: the refused ones never connected.
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(CommandsAfterClose(), kLogin);
}

TEST_F(ScriptedFtp, UnreachableServerOpensNothing)
{
    ftpUsePortForTesting(FreeLoopbackPort());  // nobody listens there
    EXPECT_EQ(ftpOpen(1, "127.0.0.1", "u", "p"), 0);
    // The .invalid top-level domain never resolves, so the lookup itself fails.
    EXPECT_EQ(ftpOpen(1, "no-such-host.invalid", "u", "p"), 0);
    EXPECT_EQ(ftpIsOpen(1), 0);
}

TEST_F(ScriptedFtp, NumbersBeyondTheFirstSixteenGrowTheTable)
{
    Serve(LoginScript());
    // Number 40 lies beyond the first sixteen, so the table grows to hold it while number 1 stays
    // closed.
    EXPECT_EQ(Open(40), 1);
    EXPECT_EQ(ftpIsOpen(40), 1);
    EXPECT_EQ(ftpIsOpen(1), 0);
    EXPECT_EQ(CommandsAfterClose(40), kLogin);
    EXPECT_EQ(ftpIsOpen(40), 0);
}

TEST_F(ScriptedFtp, OpeningAnOpenNumberClosesTheOldConnectionFirst)
{
    ScriptedServer& first = Serve(LoginScript());
    ASSERT_EQ(Open(), 1);
    // The second server starts while the first connection is still open. The port override points
    // the next Open at it.
    ScriptedServer second(LoginScript());
    ftpUsePortForTesting(second.port());
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(first.Commands(), kLogin);  // returns once the first connection was closed
    // The second server's commands are read only after ftpClose has ended its connection.
    ftpClose(1);
    EXPECT_EQ(second.Commands(), kLogin);
}

}  // namespace
