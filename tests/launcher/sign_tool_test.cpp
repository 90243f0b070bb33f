// The maker's tool as a maker runs it: its output, exit codes and files.
#include "launcher/record_panel.h"
#include "launcher/update_signature.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 if the tool could not be started or did not exit normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the tool through the shell (arguments hold no blanks), keeping its standard output.
ToolRun Tool(const std::string& arguments, const std::string& prefix = "",
             const std::string& program = KROM_SIGN_PROGRAM)
{
    ToolRun run;
    // Standard error goes to /dev/null, so out holds only standard output. The prefix can put a
    // command such as asNobody in front of the tool.
    FILE* pipe = ::popen((prefix + program + " " + arguments + " 2>/dev/null").c_str(), "r");
    if (!pipe) return run;
    char chunk[256];
    // Reads until fread returns 0, at the end of the tool's output.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) run.out.append(chunk, got);
    const int status = ::pclose(pipe);
    // A tool killed by a signal gives -1, which no expected code matches.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Runs the following command as user nobody and group nogroup, with no supplementary groups.
const std::string asNobody = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";

}  // namespace

TEST(SignTool, KeygenSignVerify)
{
    TempFolder folder;
    const std::string keyFile = folder / "maker.key";
    const ToolRun keygen = Tool("keygen " + keyFile);
    ASSERT_EQ(keygen.exitCode, 0);
    // The output is the 64-character public key and one more character.
    ASSERT_EQ(keygen.out.size(), 65u);
    const std::string publicKey = keygen.out.substr(0, 64);
    EXPECT_TRUE(DecodePublicKey(publicKey));
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    // The new key file is readable and writable by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 64);

    // "public" prints from the key file exactly what keygen printed.
    EXPECT_EQ(Tool("public " + keyFile).out, keygen.out);

    const std::string program = folder / "KROM";
    const std::string version = folder / "Version.txt";
    WriteBytes(program, PatternBytes(5000));
    WriteBytes(version, "3\r\n");
    const ToolRun sign = Tool("sign " + keyFile + " " + program + " " + version);
    EXPECT_EQ(sign.exitCode, 0);
    // sign prints the path of the signature it wrote, which is the program's path with ".sig"
    // added.
    EXPECT_EQ(sign.out, program + ".sig\n");
    EXPECT_EQ(ReadBytes(program + ".sig").size(), 64u);
    const ToolRun verify = Tool("verify " + publicKey + " " + program + " " + version);
    EXPECT_EQ(verify.exitCode, 0);
    EXPECT_EQ(verify.out, program + " version 3: signature valid\n");
    // The version file holds "3\r\n", but "3" is what was signed, so the line end is not part of
    // the version.
    EXPECT_EQ(CheckSignatureFiles(publicKey, "3", program, program + ".sig"), SignatureCheck::valid);

    WriteBytes(program, PatternBytes(5000, 2));
    // Changed program bytes no longer match the signature, so verify exits with 1.
    EXPECT_EQ(Tool("verify " + publicKey + " " + program + " " + version).exitCode, 1);
    // Signing again replaces the old signature.
    EXPECT_EQ(Tool("sign " + keyFile + " " + program + " " + version).exitCode, 0);
    EXPECT_EQ(Tool("verify " + publicKey + " " + program + " " + version).exitCode, 0);
    // Another version over the same program is not what was signed.
    WriteBytes(version, "4\r\n");
    // The version is covered by the signature, so the same program with version 4 fails.
    EXPECT_EQ(Tool("verify " + publicKey + " " + program + " " + version).exitCode, 1);
    // A version file without a version signs nothing.
    for (const std::string& empty : {std::string(), std::string("\r\n"), std::string(70000, '7')}) {
        WriteBytes(version, empty);
        EXPECT_EQ(Tool("sign " + keyFile + " " + program + " " + version).exitCode, 1);
    }
    EXPECT_EQ(Tool("sign " + keyFile + " " + program + " " + (folder / "missing.txt")).exitCode, 1);
}

TEST(SignTool, NeverOverwritesAKey)
{
    TempFolder folder;
    const std::string keyFile = folder / "maker.key";
    ASSERT_EQ(Tool("keygen " + keyFile).exitCode, 0);
    const std::string kept = ReadBytes(keyFile);
    // A second keygen onto the same path fails, and the key file keeps its bytes.
    EXPECT_EQ(Tool("keygen " + keyFile).exitCode, 1);
    EXPECT_EQ(ReadBytes(keyFile), kept);
}

TEST(SignTool, ADamagedKeyFileSignsNothing)
{
    TempFolder folder;
    const std::string keyFile = folder / "maker.key";
    ASSERT_EQ(Tool("keygen " + keyFile).exitCode, 0);
    const std::string key = ReadBytes(keyFile);
    const std::string program = folder / "KROM";
    const std::string version = folder / "Version.txt";
    WriteBytes(program, "program");
    WriteBytes(version, "1");
    // The key is damaged four ways: one byte short, with a line end added, empty, or with one bit
    // flipped at byte 40.
    for (const std::string& damaged : {key.substr(0, 63), key + "\n", std::string(), [&] {
                                           std::string flipped = key;
                                           flipped[40] = static_cast<char>(flipped[40] ^ 1);  // the public half no longer matches
                                           return flipped;
                                       }()}) {
        WriteBytes(keyFile, damaged);
        EXPECT_EQ(Tool("sign " + keyFile + " " + program + " " + version).exitCode, 1);
        EXPECT_EQ(Tool("public " + keyFile).exitCode, 1);
        // No failed sign leaves a signature file behind.
        EXPECT_FALSE(fs::exists(program + ".sig"));
    }
    EXPECT_EQ(Tool("sign " + (folder / "missing.key") + " " + program + " " + version).exitCode, 1);
}

// Wrong use shows the usage on standard error with exit 2; asking for it, on standard output.
TEST(SignTool, WrongUseShowsTheUsage)
{
    // Each of these has the wrong number of arguments or an unknown command. The usage goes to
    // standard error, which Tool discards, so out stays empty.
    for (const char* arguments : {"", "keygen", "sign onlyKey", "sign key program", "verify a b", "verify a b c d", "make k"}) {
        const ToolRun run = Tool(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
    const ToolRun help = Tool("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("krom-sign keygen"), std::string::npos);
    const ToolRun version = Tool("--version");
    EXPECT_EQ(version.exitCode, 0);
    // --version prints the tool's name and launcherVersion on one line.
    EXPECT_EQ(version.out, std::string("krom-sign ") + launcherVersion + "\n");
}

TEST(SignTool, FilesItMayNotTouchFailCleanly)
{
    // Only root can switch to another user with setpriv.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run the tool as another user";
    TempFolder folder;
    // Others may enter the folder but can neither list it nor create files in it.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string keyFile = folder / "maker.key";
    const ToolRun keygen = Tool("keygen " + keyFile);
    ASSERT_EQ(keygen.exitCode, 0);
    const std::string program = folder / "KROM";
    const std::string version = folder / "Version.txt";
    WriteBytes(program, "program");
    WriteBytes(version, "1");
    ASSERT_EQ(Tool("sign " + keyFile + " " + program + " " + version).exitCode, 0);
    // After signing, the program becomes readable by its owner alone.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_write);

    // Someone else can neither read the key nor make one in this folder, nor read the program. They
    // run a copy of the tool in this folder, as the build folder may be out of their reach.
    const std::string tool = folder / "krom-sign";
    fs::copy_file(KROM_SIGN_PROGRAM, tool);
    // Others may read and run the copy of the tool.
    fs::permissions(tool, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // keygen fails because the folder takes no new files from others, and no key file is left.
    EXPECT_EQ(Tool("keygen " + (folder / "theirs.key"), asNobody, tool).exitCode, 1);
    EXPECT_FALSE(fs::exists(folder / "theirs.key"));
    // The key file's mode 0600 keeps nobody from reading it.
    EXPECT_EQ(Tool("public " + keyFile, asNobody, tool).exitCode, 1);
    EXPECT_EQ(Tool("verify " + keygen.out.substr(0, 64) + " " + program + " " + version, asNobody, tool).exitCode, 1);
    // The same verify succeeds when run by the owner, so the failure above comes from access, not
    // from the files' contents.
    EXPECT_EQ(Tool("verify " + keygen.out.substr(0, 64) + " " + program + " " + version).exitCode, 0);
}
