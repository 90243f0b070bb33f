// The update check end to end, in a working folder of its own, against Debian's pyftpdlib and,
// for a cut and a slow transfer, the scripted server: what it fetches, which files it changes,
// which box it shows.
#include "launcher/await_step.h"
#include "launcher/update_check.h"

#include "fake_boxes.h"
#include "fake_progress.h"
#include "file_size_limit.h"
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_progress.h"
#include "launcher/version_text.h"
#include "local_ftp_server.h"
#include "scripted_server.h"
#include "signed_files.h"
#include "temp_folder.h"
#include "unprivileged.h"
#include "update_fixture.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

const std::string oldProgram = "#!/bin/sh\necho old game\n";

mode_t ModeOf(const std::string& name)
{
    struct stat info {};
    ::stat(name.c_str(), &info);
    return info.st_mode & 07777;
}

class UpdateCheck : public testing::Test {
protected:
    void SetUp() override { ftpUseTimeLimitForTesting(std::chrono::seconds(5)); }
    void TearDown() override { EndUpdateCheckTest(); }

    // The game folder as an installed launcher has it.
    void Installed(const std::string& localVersion, std::optional<std::string> program = oldProgram)
    {
        PutFile(localVersionFileName, localVersion);
        if (program) {
            PutFile(gameProgramName, *program);
            fs::permissions(gameProgramName, fs::perms(0750));
        }
    }

    UpdateResult Check() { return CheckForUpdate(state, boxes, progress, "", mayInstall); }

    // The one box shown, or "" when none was.
    std::string OnlyBox() const
    {
        if (boxes.shown.empty()) return "";
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, updaterCaption);
        return boxes.shown[0].text;
    }

    WorkFolder folder;
    FakeBoxes boxes;
    FakeProgress progress;
    UpdaterState state;
    InstallCheck mayInstall;
};

// pyftpdlib serving the update server's folder.
class RealUpdateServer : public UpdateCheck {
protected:
    void Serve(std::optional<std::string> version, std::optional<std::string> program)
    {
        const fs::path remote = root.path() / updateFolder;
        fs::create_directory(remote);
        if (version) WriteBytes((remote / remoteVersionFileName).string(), *version);
        if (program) WriteBytes((remote / gameProgramName).string(), *program);
        server = std::make_unique<LocalFtpServer>(root.path().string());
        ftpUsePortForTesting(server->port());
    }

    TempFolder root;
    std::unique_ptr<LocalFtpServer> server;
};

TEST_F(RealUpdateServer, EqualVersionsFetchNoProgram)
{
    Serve("5\r\n", "new program that must not come");
    Installed("5\r\nwhat an older launcher left");
    EXPECT_EQ(Check(), UpdateResult::upToDate);
    EXPECT_EQ(OnlyBox(), "Keine Updates verf\xFCgbar");
    EXPECT_EQ(FileBytes(localVersionFileName), "5");  // the server's text, without a line end
    EXPECT_EQ(FileBytes(onlineVersionFileName), "5\r\n");
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// Any difference is an update; the second check then finds nothing new.
TEST_F(RealUpdateServer, DifferentVersionReplacesTheProgram)
{
    const std::string newProgram = PatternBytes(300 * 1024, 9);
    struct Case {
        const char* what;
        const char* remote;
        const char* local;
        std::optional<std::string> program;  // the installed one, mode 0750
    };
    const Case cases[] = {
        {"higher", "7\r\n", "5", oldProgram},
        {"lower", "3", "5\r\n", oldProgram},
        {"first install", "1\r\n", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder caseFolder;
        boxes.shown.clear();
        fs::remove_all(root.path() / updateFolder);
        Serve(c.remote, newProgram);
        Installed(c.local, c.program);
        const mode_t mask = ::umask(0);
        ::umask(mask);

        EXPECT_EQ(Check(), UpdateResult::replaced);
        EXPECT_EQ(OnlyBox(), "Update erfolgreich!");
        EXPECT_TRUE(FileBytes(gameProgramName) == newProgram);
        // The old program's permissions, or 0755 for a first one.
        EXPECT_EQ(ModeOf(gameProgramName), c.program ? 0750u : (0755u & ~mask));
        const std::string versionLine = std::string(c.remote).substr(0, 1);
        EXPECT_EQ(FileBytes(localVersionFileName), versionLine);
        EXPECT_EQ(state.remoteVersion, std::stoi(versionLine));
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));

        boxes.shown.clear();
        EXPECT_EQ(Check(), UpdateResult::upToDate);
        EXPECT_EQ(OnlyBox(), noUpdateText);
        networkStop();
        server.reset();
    }
}

// A failed or refused version fetch changes nothing and says nothing.
TEST_F(RealUpdateServer, NoVersionChangesNothing)
{
    struct Case {
        const char* what;
        std::optional<std::string> version;
    };
    const Case cases[] = {
        {"no Version.txt", std::nullopt},
        {"a version file far too long", std::string(versionFileLimit + 1, '7')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder caseFolder;
        fs::remove_all(root.path() / updateFolder);
        Serve(c.version, "new program");
        Installed("5\r\n");
        EXPECT_EQ(Check(), UpdateResult::silent);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(FileBytes(localVersionFileName), "5\r\n");
        EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, gameProgramName}));
        EXPECT_FALSE(progress.visible);
        boxes.shown.clear();
        networkStop();
        server.reset();
    }
}

// The first line is the version, whatever follows it, and a byte-order mark that an editor put
// before the number is no part of it.
TEST_F(RealUpdateServer, VersionFilesAsEditorsWriteThem)
{
    struct Case {
        const char* what;
        std::string remote;
        std::string local;
        UpdateResult result;
    };
    const Case cases[] = {
        {"release notes far beyond the limit", "7\r\n" + std::string(100 * 1024, 'n'), "5", UpdateResult::replaced},
        {"a byte-order mark before the new version", "\xEF\xBB\xBF"
                                                     "7\r\n",
         "5", UpdateResult::replaced},
        {"a byte-order mark before the same version", "\xEF\xBB\xBF"
                                                      "5\r\n",
         "5", UpdateResult::upToDate},
        {"a byte-order mark in LocVersion.txt", "5\r\n", "\xEF\xBB\xBF"
                                                         "5\r\n",
         UpdateResult::upToDate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder caseFolder;
        fs::remove_all(root.path() / updateFolder);
        Serve(c.remote, "new program");
        Installed(c.local);
        EXPECT_EQ(Check(), c.result);
        const bool replaced = c.result == UpdateResult::replaced;
        EXPECT_EQ(FileBytes(localVersionFileName), replaced ? "7" : "5");
        EXPECT_EQ(FileBytes(gameProgramName), replaced ? "new program" : oldProgram);
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
        boxes.shown.clear();
        networkStop();
        server.reset();
    }
}

// A new folder on the server: the check makes it ("MKD ") and finds nothing in it.
TEST_F(RealUpdateServer, MakesTheRemoteFolder)
{
    server = std::make_unique<LocalFtpServer>(root.path().string());
    ftpUsePortForTesting(server->port());
    Installed("5");
    EXPECT_EQ(Check(), UpdateResult::silent);
    EXPECT_TRUE(fs::is_directory(root.path() / updateFolder));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(RealUpdateServer, NoProgramOnTheServerKeepsTheOldOne)
{
    Serve("6", std::nullopt);
    Installed("5");
    EXPECT_EQ(Check(), UpdateResult::failed);
    EXPECT_EQ(OnlyBox(), "Update fehlgeschlagen!");
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(ModeOf(gameProgramName), 0750u);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// The install check sees the complete download while the connection is still open, and a no
// keeps the old program.
TEST_F(RealUpdateServer, InstallCheckDecides)
{
    Serve("6", "new program");
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        Installed("5");
        boxes.shown.clear();
        std::vector<std::string> seen;
        mayInstall = [&](std::string_view downloaded) {
            seen.push_back(FileBytes(std::string(downloaded)));
            EXPECT_EQ(ftpIsOpen(updateConnection), 1);
            return allowed;
        };
        EXPECT_EQ(Check(), allowed ? UpdateResult::replaced : UpdateResult::failed);
        EXPECT_EQ(seen, std::vector<std::string>{"new program"});
        EXPECT_EQ(FileBytes(gameProgramName), allowed ? "new program" : oldProgram);
        EXPECT_EQ(FileBytes(localVersionFileName), allowed ? "6" : "5");
        EXPECT_EQ(OnlyBox(), allowed ? updateDoneText : updateFailedText);
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
    }
}

// Refusals of the file system, met as an unprivileged user: an unreadable "LocVersion.txt" ends
// the check before it asks the server; a game folder that takes no new file cannot even keep
// the server's version, so the check ends there too, silently, and nothing changes.
TEST_F(RealUpdateServer, FolderRefusals)
{
    fs::current_path("/");  // where the unprivileged run starts: a folder it may enter
    if (!RunningUnprivileged()) return;
    WorkFolder unprivileged;
    Serve("6", "new program");
    struct Case {
        const char* what;
        fs::perms versionFile;
        fs::perms folder;
    };
    const Case cases[] = {
        {"unreadable LocVersion.txt", fs::perms::none, fs::perms(0700)},
        {"read-only game folder", fs::perms(0644), fs::perms(0500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installed("5");
        fs::permissions(localVersionFileName, c.versionFile);
        fs::permissions(".", c.folder);
        EXPECT_EQ(Check(), UpdateResult::silent);
        EXPECT_TRUE(boxes.shown.empty());
        fs::permissions(".", fs::perms(0700));
        fs::permissions(localVersionFileName, fs::perms(0644));
        EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
        EXPECT_EQ(FileBytes(localVersionFileName), "5");
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, gameProgramName}));
    }
}

// Both files or neither: when "LocVersion.txt" can't be written, the new program is not put in
// place either, and the check says it failed (else every later check would fetch it again).
TEST_F(RealUpdateServer, AVersionFileThatCantBeWrittenKeepsTheOldProgram)
{
    fs::current_path("/");
    if (!RunningUnprivileged()) return;
    WorkFolder unprivileged;
    Serve("6", "new program");
    Installed("5");
    fs::permissions(localVersionFileName, fs::perms(0444));
    EXPECT_EQ(Check(), UpdateResult::failed);
    EXPECT_EQ(OnlyBox(), updateFailedText);
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// A game folder several players share: root's, mode 1777, with the player's own program and a
// "LocVersion.txt" of root's. The sticky bit refuses every rename over root's file, so the new
// version is written into it where the player may write it; where not, the old program stays.
// The box and the two files always agree, and nothing is left behind.
TEST_F(RealUpdateServer, ASharedFolderGetsBothFilesOrNeither)
{
    if (const char* shared = std::getenv("KROM_SHARED_GAME_FOLDER")) {
        // The player's side, run by the case below as "nobody".
        fs::current_path(shared);
        Serve("6", "new program");
        const bool writable = ::access(localVersionFileName, W_OK) == 0;
        EXPECT_EQ(Check(), writable ? UpdateResult::replaced : UpdateResult::failed);
        EXPECT_EQ(OnlyBox(), writable ? updateDoneText : updateFailedText);
        return;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "making another user's files needs root";
    for (const auto versionMode : {fs::perms(0666), fs::perms(0644)}) {
        const bool replaced = versionMode == fs::perms(0666);
        SCOPED_TRACE(replaced ? "LocVersion.txt writable by all" : "LocVersion.txt root's alone");
        TempFolder parent;
        fs::permissions(parent.path(), fs::perms(0755));
        const fs::path shared = parent.path() / "shared";
        fs::create_directory(shared);
        fs::permissions(shared, fs::perms(01777));
        const std::string program = (shared / gameProgramName).string();
        const std::string version = (shared / localVersionFileName).string();
        WriteBytes(program, oldProgram);
        fs::permissions(program, fs::perms(0755));
        ASSERT_EQ(::chown(program.c_str(), 65534, 65534), 0);  // the player's, "nobody"
        WriteBytes(version, "5");
        fs::permissions(version, versionMode);
        EXPECT_EQ(RunAsUnprivileged({"--gtest_filter=RealUpdateServer.ASharedFolderGetsBothFilesOrNeither"},
                                    {"KROM_SHARED_GAME_FOLDER=" + shared.string()}),
                  0);
        EXPECT_EQ(FileBytes(program), replaced ? "new program" : oldProgram);
        EXPECT_EQ(FileBytes(version), replaced ? "6" : "5");
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(shared)) names.insert(entry.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
    }
}

// The kernel's protection of links in sticky folders (fs.protected_symlinks), off while it lives
// where the test may change it, and put back after: the launcher must refuse the link itself.
class LinkProtectionOff {
public:
    LinkProtectionOff()
    {
        std::ifstream(kSetting) >> before_;
        if (before_ != "0") changed_ = static_cast<bool>(std::ofstream(kSetting) << "0" << std::flush);
    }
    ~LinkProtectionOff()
    {
        if (changed_) std::ofstream(kSetting) << before_;
    }
    bool off() const { return before_ == "0" || changed_; }

private:
    static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";
    std::string before_;
    bool changed_ = false;
};

// A shared folder (root's, 1777) where another user has put a symlink at "LocVersion.txt" that
// points at a file of the player's. The rename over it is refused (the link is not the player's),
// so the write in place would be chosen: the check refuses the link instead, the player's file
// keeps its bytes, and the old program stays with "Update fehlgeschlagen!".
TEST_F(RealUpdateServer, ALinkPlantedAtTheVersionFileIsNeverWrittenThrough)
{
    if (const char* shared = std::getenv("KROM_LINKED_GAME_FOLDER")) {
        // The player's side, run by the case below as "nobody".
        fs::current_path(shared);
        Serve("6", "new program");
        EXPECT_EQ(Check(), UpdateResult::failed);
        EXPECT_EQ(OnlyBox(), updateFailedText);
        return;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "another user's link and the player's files need root";
    const LinkProtectionOff protection;
    if (!protection.off()) GTEST_SKIP() << "fs.protected_symlinks is on and cannot be changed here";
    TempFolder parent;
    fs::permissions(parent.path(), fs::perms(0755));
    const fs::path shared = parent.path() / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path playersFile = parent.path() / "profile";
    const std::string program = (shared / gameProgramName).string();
    WriteBytes(playersFile.string(), "the player's start-up file\n");
    WriteBytes(program, oldProgram);
    fs::permissions(program, fs::perms(0755));
    for (const fs::path& file : {playersFile, fs::path(program)}) ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    // Another local user (uid 65533) plants the link.
    const std::string plant = "setpriv --reuid=65533 --regid=65533 --clear-groups ln -s " + playersFile.string() +
                              " " + (shared / localVersionFileName).string();
    ASSERT_EQ(std::system(plant.c_str()), 0);

    EXPECT_EQ(RunAsUnprivileged({"--gtest_filter=RealUpdateServer.ALinkPlantedAtTheVersionFileIsNeverWrittenThrough"},
                                {"KROM_LINKED_GAME_FOLDER=" + shared.string()}),
              0);
    EXPECT_EQ(FileBytes(playersFile.string()), "the player's start-up file\n");
    EXPECT_TRUE(fs::is_symlink(shared / localVersionFileName));
    EXPECT_EQ(FileBytes(program), oldProgram);
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(shared)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// What a launcher killed during a check left behind goes with the next check.
TEST_F(RealUpdateServer, TheNextCheckSweepsAKilledChecksTemporaries)
{
    Serve("5", "new program");
    Installed("5");
    const std::set<std::string> leftovers = {".KROM.0123456789ab.tmp", ".OnVersion.txt.00000000abcd.tmp",
                                             ".LocVersion.txt.ffffffffffff.tmp", ".KROM.sig.a1b2c3d4e5f6.tmp"};
    for (const std::string& name : leftovers) PutFile(name, "half");
    EXPECT_EQ(Check(), UpdateResult::upToDate);
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// A disk that fills up while the program arrives: the download fails, the old program stays.
TEST_F(RealUpdateServer, FullDiskKeepsTheOldProgram)
{
    Serve("6", PatternBytes(256 * 1024, 4));
    Installed("5");
    {
        const FileSizeLimit nearlyFull(64 * 1024);
        EXPECT_EQ(Check(), UpdateResult::failed);
    }
    EXPECT_EQ(OnlyBox(), updateFailedText);
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// A launcher whose built-in addresses cannot be read asks no source at all: not the FTP update
// server either, which here would install anything it offers.
TEST_F(RealUpdateServer, UnreadableBuiltInAddressesAskNoServer)
{
    Serve("6", "program from a server that was never meant");
    Installed("5");
    UpdaterDependencies dependencies = TestDependencies(boxes, progress);
    dependencies.mirrorsUnreadable = true;
    EXPECT_EQ(RunUpdateCheck(state, dependencies), UpdateResult::silent);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, gameProgramName}));
}

TEST_F(UpdateCheck, UnreachableServerIsSilent)
{
    ftpUsePortForTesting(FreeLoopbackPort());  // nothing listens there
    Installed("5");
    EXPECT_EQ(Check(), UpdateResult::silent);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(progress.shown.empty());
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, gameProgramName}));
}

const Script makeAndEnterFolder = {S::Receive(), S::Send("257 Made\r\n"), S::Receive(), S::Send("250 Entered\r\n")};

// Up to the data connection of a download, which the server has accepted; the server tells the
// size when asked, where `size` gives one.
Script Fetch(const std::string& remoteName, std::optional<size_t> size = std::nullopt)
{
    return Join({UpToRetr("150 Sending " + remoteName + "\r\n",
                          size ? "213 " + std::to_string(*size) + "\r\n" : kNoSize),
                 {S::AcceptData()}});
}

// Logs in, makes and enters the folder, sends the version "7", then waits for the next login.
Script VersionPart()
{
    // clang-format off
    return Join({LoginScript(), makeAndEnterFolder, Fetch(remoteVersionFileName),
                 {S::SendData("7\r\n"), S::CloseData(), S::Send("226 Done\r\n"), S::NextControl()}});
    // clang-format on
}

// The scripted server: a version "7", then the program on a second login, which ends as told;
// the server tells the program's size when `size` gives one.
class ScriptedUpdateServer : public UpdateCheck {
protected:
    void Serve(const Script& programEnd, std::optional<size_t> size = std::nullopt)
    {
        // clang-format off
        ServeScript(Join({VersionPart(), LoginScript(), {S::Receive(), S::Send("250 Entered\r\n")},
                          Fetch(gameProgramName, size), programEnd}));
        // clang-format on
    }
    void ServeScript(const Script& script)
    {
        server = std::make_unique<ScriptedServer>(script);
        ftpUsePortForTesting(server->port());
    }

    std::unique_ptr<ScriptedServer> server;
};

TEST_F(ScriptedUpdateServer, CutTransferKeepsTheOldProgram)
{
    Serve({S::SendData(std::string(10000, 'n')), S::Pause(), S::ResetData(), S::Send("426 Connection reset\r\n")});
    Installed("5");
    EXPECT_EQ(Check(), UpdateResult::failed);
    EXPECT_EQ(OnlyBox(), "Update fehlgeschlagen!");
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
}

// What a hostile or broken server sends as the program; the old program stays in every case,
// the version too, and nothing is left behind.
struct BadProgram {
    const char* name;
    Script programEnd;
    std::optional<size_t> size;
};
void PrintTo(const BadProgram& c, std::ostream* out) { *out << c.name; }

class BadProgramOffered : public ScriptedUpdateServer, public testing::WithParamInterface<BadProgram> {};

const Script completed = {S::CloseData(), S::Send("226 Transfer complete\r\n")};

TEST_P(BadProgramOffered, KeepsTheOldProgram)
{
    ftpUseTimeLimitForTesting(std::chrono::milliseconds(1500));
    Serve(GetParam().programEnd, GetParam().size);
    Installed("5");
    EXPECT_EQ(Check(), UpdateResult::failed);
    EXPECT_EQ(OnlyBox(), updateFailedText);
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
    server->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadProgramOffered,
    testing::Values(
        BadProgram{"CutThen226", Join({{S::SendData(std::string(50000, 'n'))}, completed}), 200000},
        BadProgram{"LongerThanAnnounced", Join({{S::SendData(std::string(200000, 'n'))}, completed}), 50000},
        BadProgram{"EmptyThen226", completed, std::nullopt},
        BadProgram{"EmptyAnnouncedEmpty", completed, 0},
        // Stops at the limit of 256 MiB, where the bytes arrive.
        BadProgram{"Endless", {S::StreamData()}, std::nullopt},
        BadProgram{"DripFed", {S::DripData(50)}, std::nullopt},
        BadProgram{"SilentAfterTheOpening", {S::Hold()}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// With a key the limits are the same, and the signature has a limit of its own (4 KiB).
TEST_F(ScriptedUpdateServer, EndlessFilesStopAtTheirLimitsWithAKey)
{
    TempFolder keys;
    const TestKey maker(keys, "maker.key");
    const std::string signatureName = std::string(gameProgramName) + signatureSuffix;
    const Script endlessSignature =
        Join({{S::SendData("new program")}, completed, Fetch(signatureName), {S::StreamData()}});
    for (const Script& programEnd : {Script{S::StreamData()}, endlessSignature}) {
        WorkFolder caseFolder;
        Serve(programEnd);
        Installed("5");
        boxes.shown.clear();
        EXPECT_EQ(CheckForUpdate(state, boxes, progress, maker.publicKey), UpdateResult::failed);
        EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
        networkStop();
    }
}

// Where the server tells no size, what arrived before its 226 is the program. Without a key that
// is the server's word alone and the program is installed; with one, only a signature over
// exactly these bytes installs it, so a server that stops early is refused.
TEST_F(ScriptedUpdateServer, AProgramOfNoAnnouncedSize)
{
    TempFolder keys;
    const TestKey maker(keys, "maker.key");
    const std::string versionFile = keys / "Version.txt";
    WriteBytes(versionFile, "7\r\n");
    // The maker's signatures of what arrives ("new program") and of the longer whole it was cut from.
    const auto signatureOf = [&](const std::string& bytes) {
        const std::string program = keys / "signed";
        maker.SignedProgram(program, bytes, versionFile);
        return FileBytes(program + signatureSuffix);
    };
    const std::string signatureName = std::string(gameProgramName) + signatureSuffix;
    struct Case {
        const char* what;
        std::string publicKey;
        std::string signature;  // sent after the program when a key is built in
        bool installed;
    };
    const Case cases[] = {
        {"without a key", "", "", true},
        {"with a key, signed as it arrived", maker.publicKey, signatureOf("new program"), true},
        {"with a key, cut short of what was signed", maker.publicKey, signatureOf("new program, whole"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder caseFolder;
        Script end = Join({{S::SendData("new program")}, completed});
        if (!c.publicKey.empty()) end = Join({end, Fetch(signatureName), {S::SendData(c.signature)}, completed});
        Serve(end);
        Installed("5");
        boxes.shown.clear();
        EXPECT_EQ(CheckForUpdate(state, boxes, progress, c.publicKey),
                  c.installed ? UpdateResult::replaced : UpdateResult::failed);
        EXPECT_EQ(FileBytes(gameProgramName), c.installed ? "new program" : oldProgram);
        EXPECT_EQ(FileBytes(localVersionFileName), c.installed ? "7" : "5");
        EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
        networkStop();
    }
}

// Whoever can write the game folder may put a symlink at the temporary's name while the program
// arrives: the server's bytes never reach the link's target, and nothing is installed.
TEST_F(ScriptedUpdateServer, ASymlinkAtTheTemporarysNameIsNeverFollowed)
{
    Serve(Join({{S::SendData(std::string(10000, 'n')), S::Hold(), S::SendData(std::string(10000, 'n'))}, completed}));
    Installed("5");
    PutFile("victim", "the victim's bytes");
    progress.onShow = [&](const FakeProgress::Shown& shown) {
        if (shown.fileName != gameProgramName || shown.bytes == 0 || fs::exists("victim-linked")) return;
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().filename().string().rfind(".KROM.", 0) == 0) {
                fs::remove(entry.path());
                fs::create_symlink("victim", entry.path());
            }
        PutFile("victim-linked", "");
        server->Release();
    };
    EXPECT_EQ(Check(), UpdateResult::failed);
    EXPECT_TRUE(fs::exists("victim-linked")) << "the link was put in place";
    EXPECT_EQ(FileBytes("victim"), "the victim's bytes");
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
}

// Long work such as checking the signature of a large program runs on a thread of its own: the
// window keeps being served, shows what the check waits for, and "Abbrechen" stops the work.
TEST(AwaitWork, TheWindowWaitsAndAbbrechenStopsTheWork)
{
    FakeProgress progress;
    progress.cancelOnShowing = checkingSignatureText;
    std::atomic<bool> stop{false};
    StepOptions options;
    options.statusText = checkingSignatureText;
    options.showAfter = std::chrono::milliseconds(50);
    const StepEnd end = AwaitWork(
        progress, [&] {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true; }, [&] { stop = true; }, options);
    EXPECT_EQ(end, StepEnd::cancelled);
    EXPECT_GT(progress.waits, 0);
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.back().status, checkingSignatureText);
}

// A server that never greets: the check waits (the screen painting meanwhile) until the
// client's time limit, then ends silently.
TEST_F(UpdateCheck, SilentServerAtLogin)
{
    ftpUseTimeLimitForTesting(std::chrono::milliseconds(300));
    ScriptedServer server({ScriptedServer::Hold()});
    ftpUsePortForTesting(server.port());
    Installed("5");
    EXPECT_EQ(Check(), UpdateResult::silent);
    EXPECT_GT(progress.waits, 0);
    EXPECT_TRUE(progress.shown.empty());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, gameProgramName}));
    server.Release();
}

// "Abbrechen" while the program arrives slowly: the download stops, the old program stays.
TEST_F(ScriptedUpdateServer, CancelDuringSlowTransfer)
{
    Serve({S::SendData(std::string(10000, 'n')), S::Hold()});
    Installed("5");
    progress.cancelOnProgramBytes = true;
    EXPECT_EQ(Check(), UpdateResult::failed);
    EXPECT_EQ(OnlyBox(), "Update fehlgeschlagen!");
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.back().fileName, gameProgramName);
    EXPECT_EQ(progress.shown.back().bytes, 10000);
    EXPECT_FALSE(progress.visible);
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), (std::set<std::string>{localVersionFileName, onlineVersionFileName, gameProgramName}));
    server->Release();
}

// "Abbrechen" while the server has fallen silent before the program download: the window
// showed what the check waited for, the check ends at once (the client's time limit is far
// beyond the test's timeout) and silently, and no file changed but a version that had arrived.
struct SilentStep {
    const char* name;
    Script upToSilence;
    std::string showing;  // the status line or file name the window showed
    std::set<std::string> folder;
};
void PrintTo(const SilentStep& step, std::ostream* out) { *out << step.name; }

class CancelWhileSilent : public ScriptedUpdateServer, public testing::WithParamInterface<SilentStep> {};

TEST_P(CancelWhileSilent, EndsSilentlyWithNothingChanged)
{
    const SilentStep& step = GetParam();
    ftpUseTimeLimitForTesting(std::chrono::minutes(10));
    ServeScript(Join({step.upToSilence, {S::Hold()}}));
    Installed("5");
    progress.cancelOnShowing = step.showing;
    EXPECT_EQ(Check(), UpdateResult::silent);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_EQ(progress.shown.back().status + progress.shown.back().fileName, step.showing);
    EXPECT_FALSE(progress.visible);
    EXPECT_FALSE(ftpIsOpen(updateConnection));
    EXPECT_EQ(FileBytes(gameProgramName), oldProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "5");
    EXPECT_EQ(FolderNames(), step.folder);
    server->Release();
}

const std::set<std::string> untouched = {localVersionFileName, gameProgramName};
const std::set<std::string> versionKept = {localVersionFileName, onlineVersionFileName, gameProgramName};

INSTANTIATE_TEST_SUITE_P(
    Steps, CancelWhileSilent,
    testing::Values(
        SilentStep{"Greeting", {}, connectingText, untouched},
        SilentStep{"LoginAnswer", {S::Send("220 Ready\r\n"), S::Receive()}, connectingText, untouched},
        SilentStep{"MakeFolder", Join({LoginScript(), {S::Receive()}}), openingFolderText, untouched},
        SilentStep{"EnterFolder", Join({LoginScript(), {S::Receive(), S::Send("257 Made\r\n"), S::Receive()}}),
                   openingFolderText, untouched},
        SilentStep{"VersionData", Join({LoginScript(), makeAndEnterFolder, Fetch(remoteVersionFileName)}),
                   remoteVersionFileName, untouched},
        SilentStep{"SecondGreeting", VersionPart(), connectingText, versionKept},
        SilentStep{"SecondEnterFolder", Join({VersionPart(), LoginScript(), {S::Receive()}}), openingFolderText,
                   versionKept}),
    [](const testing::TestParamInfo<SilentStep>& info) { return info.param.name; });

}  // namespace
