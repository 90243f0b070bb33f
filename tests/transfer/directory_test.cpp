// "MKD " and "CWD "/"CDUP" against scripted replies.
#include <filesystem>
#include <functional>

#include "scripted_fixture.h"

namespace {

// One command against one scripted reply: the name passed to operation, the server's reply, the
// expected return value and the exact command line the server should receive.
struct DirectoryCase {
    std::function<int32_t(const char*)> operation;
    const char* name;
    const char* reply;
    int32_t result;
    const char* command;  // what goes over the wire
};

int32_t MakeDirectory(const char* name) { return ftpMakeDirectory(1, name); }
int32_t ChangeDirectory(const char* name) { return ftpChangeDirectory(1, name); }

TEST_F(ScriptedFtp, DirectoryCommandsSendTheirWordAndExpectTheirCode)
{
    const DirectoryCase cases[] = {
        {MakeDirectory, "HRM9&fycm196517&sz_xt_x496003609&", "257 \"HRM9&fycm196517&sz_xt_x496003609&\" created\r\n",
         1, "MKD HRM9&fycm196517&sz_xt_x496003609&"},
        {MakeDirectory, "old", "550 Directory already exists\r\n", 0, "MKD old"},
        {MakeDirectory, "two", "257-Created\r\n257 \"two\"\r\n", 1, "MKD two"},
        {MakeDirectory, "ok?", "250 Not the code for MKD\r\n", 0, "MKD ok?"},
        {MakeDirectory, "Gr\xFC\xDF"
                        "e dir",
         "257 Made\r\n", 1, "MKD Gr\xFC\xDF"
                            "e dir"},
        {ChangeDirectory, "sub", "250 Directory changed\r\n", 1, "CWD sub"},
        {ChangeDirectory, "..", "250 Directory changed\r\n", 1, "CDUP"},
        {ChangeDirectory, "..", "550 Already at the top\r\n", 0, "CDUP"},
        {ChangeDirectory, "..x", "250 Directory changed\r\n", 1, "CWD ..x"},
        {ChangeDirectory, "../up", "250 Directory changed\r\n", 1, "CWD ../up"},
        {ChangeDirectory, "missing", "550 No such directory\r\n", 0, "CWD missing"},
        {ChangeDirectory, "", "501 Syntax error\r\n", 0, "CWD "},
    };
    // Each case adds one receive and one reply to the script, in case order, and adds its command
    // to the expected list after the login commands.
    Script script = LoginScript();
    std::vector<std::string> commands = kLogin;
    for (const DirectoryCase& c : cases) {
        script.push_back(S::Receive());
        script.push_back(S::Send(c.reply));
        commands.push_back(c.command);
    }
    Serve(script);
    ASSERT_EQ(Open(), 1);
    for (const DirectoryCase& c : cases) EXPECT_EQ(c.operation(c.name), c.result) << c.command;

    // Absent names and other numbers send nothing.
    EXPECT_EQ(ftpMakeDirectory(1, nullptr), 0);
    EXPECT_EQ(ftpChangeDirectory(1, nullptr), 0);
    EXPECT_EQ(ftpDownload(1, nullptr, "local", 0), 0);
    EXPECT_EQ(ftpDownload(1, "remote", nullptr, 1), 0);
    // Connection 2 was never opened, so this fails, while connection 1 stays open after all these
    // refused calls.
    EXPECT_EQ(ftpMakeDirectory(2, "x"), 0);
    EXPECT_EQ(ftpIsOpen(1), 1);
    // The server received only the scripted commands, so none of the refused calls reached it.
    EXPECT_EQ(CommandsAfterClose(), commands);
}

TEST_F(ScriptedFtp, OverlongCommandLineIsNotSent)
{
    Serve(Join({LoginScript(), {S::Receive(), S::Send("257 Made\r\n")}}));
    ASSERT_EQ(Open(), 1);
    // With 1017 name bytes, 4 + 1017 + 2 = 1023 bytes are sent; one more byte makes 1024, which is
    // refused without sending anything.
    std::string longest(1023 - 6, 'n');  // "MKD " + name + CR LF fills the 1024-byte line
    EXPECT_EQ(ftpMakeDirectory(1, (longest + "x").c_str()), 0);
    EXPECT_EQ(ftpMakeDirectory(1, longest.c_str()), 1);
    EXPECT_EQ(CommandsAfterClose(), LoginThen({"MKD " + longest}));
}

TEST_F(ScriptedFtp, NamesWithLineBreaksAreNotSent)
{
    Serve(Join({LoginScript(), {S::Receive(), S::Send("257 Made\r\n")}}));
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "local.bin";
    // Each name holds a CR or LF. A synchronous download returns 0 with status -2, an asynchronous
    // one starts (returns 1) but ends in -2, and no local file appears.
    for (const char* name : {"a\r\nDELE b", "a\rb", "a\nb", "\r\n", "..\r\n"}) {
        EXPECT_EQ(ftpMakeDirectory(1, name), 0);
        EXPECT_EQ(ftpChangeDirectory(1, name), 0);
        EXPECT_EQ(ftpDownload(1, name, local.c_str(), 0), 0);
        EXPECT_EQ(transferStatus(1), -2);
        EXPECT_EQ(ftpDownload(1, name, local.c_str(), 1), 1);
        EXPECT_EQ(ftpAwaitDownload(1), -2);
    }
    EXPECT_FALSE(std::filesystem::exists(local));
    // The script has just one 257 reply, which this MKD takes, so every earlier call must have
    // sent nothing.
    EXPECT_EQ(ftpMakeDirectory(1, "ok"), 1);
    EXPECT_EQ(CommandsAfterClose(), LoginThen({"MKD ok"}));
}

}  // namespace
