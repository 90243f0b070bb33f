// Accepted codes, expected and drained replies over a local socket pair, and the numbers of a
// passive reply.
#include "test_sockets.h"

#include <gtest/gtest.h>

#include <string>

#include "transfer/command.h"
#include "transfer/passive.h"

namespace {

struct CodeCase {
    const char* line;
    const char* accepted;
    bool expected;
};

TEST(AcceptedCodes, MatchTheWholeThreeDigitCode)
{
    const CodeCase cases[] = {
        {"150 Opening data connection", "125;150", true},
        {"125 Data connection already open", "125;150", true},
        {"550 No such file", "125;150", false},
        {"227 Entering Passive Mode", "227", true},
        {"2270", "227", true},
        {"25;0", "125;150", false},
        {"12", "125", false},
        {"", "125", false},
        {"1501 junk", "125;150", true},
        {"015 x", "125;150", false},
        {"-150", "125;150", false},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(HasAcceptedCode(c.line, c.accepted), c.expected) << c.line << " for " << c.accepted;
}

TEST(FinalReply, CompleteOnlyOnAThreeDigit2xxCode)
{
    const std::pair<const char*, bool> cases[] = {
        {"226 Transfer complete", true},
        {"250 Done", true},
        {"226", true},
        {"2", false},
        {"22", false},
        {"", false},
        {"2260 x", false},
        {"226x", false},
        {"226-", false},
        {"2a6 x", false},
        {"426 Aborted", false},
        {"150 Opening", false},
    };
    for (const auto& [line, complete] : cases) EXPECT_EQ(IsPositiveCompletion(line), complete) << line;
}

// A connection whose server already sent text and closed its end.
class Replies : public testing::Test {
protected:
    void Serve(const std::string& text)
    {
        int ends[2];
        ASSERT_TRUE(TestSocketPair(ends));
        ASSERT_EQ(SendSome(ends[1], text.data(), text.size()), static_cast<long>(text.size()));
        CloseTestSocket(ends[1]);
        connection_.control = ends[0];
        connection_.timeLimit = std::chrono::seconds(5);
    }
    FtpConnection connection_;
};

struct ExpectCase {
    const char* name;
    std::string text;
    const char* accepted;
    bool result;
    std::string acceptedLine;
    std::string nextLine;  // first line of what follows, "" when nothing can be read
};
void PrintTo(const ExpectCase& c, std::ostream* out) { *out << c.name; }

class ExpectReplyCase : public Replies, public testing::WithParamInterface<ExpectCase> {};

TEST_P(ExpectReplyCase, ReadsOneReply)
{
    const ExpectCase& c = GetParam();
    Serve(c.text);
    std::string line;
    EXPECT_EQ(ExpectReply(connection_, c.accepted, &line), c.result);
    EXPECT_EQ(line, c.acceptedLine);
    std::string next;
    DrainReply(connection_, &next);
    EXPECT_EQ(next, c.nextLine);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ExpectReplyCase,
    testing::Values(
        ExpectCase{"Accepted", "230 Logged in\r\n", "230", true, "230 Logged in", ""},
        ExpectCase{"Refused", "530 Login incorrect\r\n", "230", false, "", ""},
        ExpectCase{"HyphenThenBlank", "230-Welcome\r\n230 Logged in\r\n", "230", true, "230 Logged in", ""},
        ExpectCase{"CodeOnContinuationLineOnly", "230-Welcome\r\n530 But no\r\n", "230", true,
                   "230-Welcome", ""},
        ExpectCase{"PlainTextLineEndsTheReply", "220-Hello\r\nplain text\r\n331 Next\r\n", "220", true,
                   "220-Hello", "331 Next"},
        ExpectCase{"LaterReplyStaysQueued", "150 Opening\r\n226 Done\r\n", "125;150", true,
                   "150 Opening", "226 Done"},
        ExpectCase{"NoLineAtAll", "", "230", false, "", ""}),
    [](const testing::TestParamInfo<ExpectCase>& info) { return info.param.name; });

TEST_F(Replies, DrainReadsUpToTheFirstLineWithoutHyphen)
{
    Serve("220-Welcome\r\n220-to the server\r\n220 Ready\r\n331 Next\r\n");
    std::string last;
    EXPECT_TRUE(DrainReply(connection_, &last));
    EXPECT_EQ(last, "220 Ready");
    EXPECT_TRUE(DrainReply(connection_, &last));
    EXPECT_EQ(last, "331 Next");
    EXPECT_FALSE(DrainReply(connection_, &last));
}

struct PassiveCase {
    const char* line;
    bool parsed;
    const char* host;
    uint16_t port;
};

TEST(PassiveReply, TakesTheFirstSixNumbersAfterTheCode)
{
    const PassiveCase cases[] = {
        {"227 Entering Passive Mode (10,0,0,5,19,137)", true, "10.0.0.5", 5001},
        {"227 Entering Passive Mode (127,0,0,1,4,1).", true, "127.0.0.1", 1025},
        {"227 =10,0,0,5,19,137", true, "10.0.0.5", 5001},
        {"227 (1,2,3,4,5,6,7,8)", true, "1.2.3.4", 1286},
        {"2271,2,3,4,5,6", true, "1.2.3.4", 1286},
        {"227 (255,255,255,255,255,255)", true, "255.255.255.255", 65535},
        {"227 (10,0,0,5,19)", false, "", 0},
        {"227 Entering Passive Mode", false, "", 0},
        {"227 (256,0,0,1,4,1)", false, "", 0},
        {"227 (127,0,0,1,4,99999999999999999999999)", false, "", 0},
        {"227 (127,0,0,1,0,0)", false, "", 0},
        {"22", false, "", 0},
    };
    for (const PassiveCase& c : cases) {
        PassiveAddress address;
        EXPECT_EQ(ParsePassiveReply(c.line, address), c.parsed) << c.line;
        if (!c.parsed) continue;
        EXPECT_EQ(address.host, c.host) << c.line;
        EXPECT_EQ(address.port, c.port) << c.line;
    }
}

}  // namespace
