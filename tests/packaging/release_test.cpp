// The maker's release as ./krom.sh release makes it from this build, checked the way players
// meet it: the update folder served by a real FTP server and fetched by the launcher's own
// update check with the maker's public key, and the package of the same program.
#include "command.h"
#include "fake_boxes.h"
#include "fake_progress.h"
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_check.h"
#include "local_ftp_server.h"
#include "temp_folder.h"
#include "transfer/ftp_testing.h"
#include "update_fixture.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::string signTool = std::string(KROM_BUILD_DIR) + "/sign/krom-sign";

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class Release : public ::testing::Test {
public:
    TempFolder out;   // where release writes publish/ and the package
    TempFolder keys;  // the maker's keys, kept off the server
    const fs::path publish = out.path() / "publish";

    void TearDown() override { EndUpdateCheckTest(); }

    // A key pair made with the maker's tool; returns the public key.
    std::string MakeKey(const std::string& name)
    {
        const CommandRun keygen = RunCommand({signTool, "keygen", keys / name});
        EXPECT_EQ(keygen.exitCode, 0) << keygen.err;
        return keygen.out.substr(0, 64);
    }
    CommandRun RunRelease(const std::string& version, const std::string& launcherKey, const std::string& secretKey = "")
    {
        std::vector<std::string> command{std::string(KROM_SOURCE_DIR) + "/packaging/release.sh", KROM_BUILD_DIR,
                                         out.path(), version, launcherKey};
        if (!secretKey.empty()) command.push_back(secretKey);
        return RunCommand(command);
    }
};

TEST_F(Release, ASignedUpdateInstallsThroughTheLaunchersUpdateCheck)
{
    const std::string publicKey = MakeKey("maker.key");
    const CommandRun release = RunRelease("7", publicKey, keys / "maker.key");
    ASSERT_EQ(release.exitCode, 0) << release.err;
    ASSERT_EQ(Names(publish), (std::set<std::string>{gameProgramName, "KROM.sig", remoteVersionFileName}));
    EXPECT_EQ(ReadBytes(publish / remoteVersionFileName), "7\r\n");
    const std::string program = ReadBytes(publish / gameProgramName);

    // The player's package of the same version carries the same program.
    const fs::path package = out.path() / "krom_7_amd64.deb";
    EXPECT_EQ(RunCommand({"dpkg-deb", "--field", package, "Version"}).out, "7\n");
    const CommandRun packaged = RunCommand(
        {"sh", "-c", "dpkg-deb --fsys-tarfile \"$0\" | tar -xO ./usr/lib/games/krom/KROM", package.string()});
    EXPECT_TRUE(packaged.out == program) << "the published program differs from the package's";

    // Uploaded as it is, and fetched by a player with version 6.
    TempFolder server;
    const fs::path remote = server.path() / updateFolder;
    fs::create_directories(remote);
    for (const std::string& name : Names(publish)) fs::copy_file(publish / name, remote / name);
    LocalFtpServer ftp(server.path().string());
    ftpUseTimeLimitForTesting(std::chrono::seconds(5));
    ftpUsePortForTesting(ftp.port());
    WorkFolder work;
    PutFile(gameProgramName, "the player's program of version 6");
    fs::permissions(gameProgramName, fs::perms(0755));
    PutFile(localVersionFileName, "6");
    FakeBoxes boxes;
    FakeProgress progress;
    UpdaterState state;
    EXPECT_EQ(CheckForUpdate(state, boxes, progress, publicKey), UpdateResult::replaced);
    EXPECT_TRUE(FileBytes(gameProgramName) == program);
    int32_t installed = 0;
    ReadInstalledVersion(installed);
    EXPECT_EQ(installed, 7);
    EXPECT_EQ(CheckForUpdate(state, boxes, progress, publicKey), UpdateResult::upToDate);
}

TEST_F(Release, ANewReleaseReplacesTheWholeFolder)
{
    ASSERT_EQ(RunRelease("7", "", keys / "missing.key").exitCode, 1);
    MakeKey("maker.key");
    ASSERT_EQ(RunRelease("7", "", keys / "maker.key").exitCode, 0);
    ASSERT_TRUE(fs::exists(publish / "KROM.sig"));
    // Unsigned, for a launcher without a key: the old signature must not stay behind.
    const CommandRun unsigned_ = RunRelease("8", "");
    ASSERT_EQ(unsigned_.exitCode, 0) << unsigned_.err;
    EXPECT_NE(unsigned_.err.find("unsigned"), std::string::npos) << unsigned_.err;
    EXPECT_EQ(Names(publish), (std::set<std::string>{gameProgramName, remoteVersionFileName}));
    EXPECT_EQ(ReadBytes(publish / remoteVersionFileName), "8\r\n");
}

// Releases that players could not use are not made, and the last folder goes, so nobody uploads
// it by mistake.
TEST_F(Release, RefusedReleasesLeaveNoFolder)
{
    const std::string makerKey = MakeKey("maker.key");
    const std::string otherKey = MakeKey("other.key");
    struct Case {
        const char* name;
        std::string version, launcherKey, secretKey, says;
    };
    for (const Case& c : {Case{"zero", "0", "", "", "whole number"}, Case{"leadingZero", "07", "", "", "whole number"},
                          Case{"dotted", "1.2", "", "", "whole number"}, Case{"negative", "-3", "", "", "whole number"},
                          Case{"beyond32Bits", "2147483648", "", "", "whole number"},
                          Case{"empty", "", "", "", "whole number"}, Case{"twoWords", "7 8", "", "", "whole number"},
                          Case{"unsignedForAKeyedLauncher", "7", makerKey, "", "give its secret key"},
                          Case{"signedWithAnotherKey", "7", otherKey, keys / "maker.key", "would refuse"},
                          Case{"keyFileMissing", "7", "", keys / "missing.key", "cannot be used"},
                          Case{"keyFileIsNoKey", "7", "", keys / "not.key", "cannot be used"}}) {
        SCOPED_TRACE(c.name);
        WriteBytes(keys / "not.key", "not a key");
        fs::create_directories(publish);
        WriteBytes(publish / "KROM", "the last release");
        const CommandRun release = RunRelease(c.version, c.launcherKey, c.secretKey);
        EXPECT_NE(release.exitCode, 0);
        EXPECT_NE(release.err.find(c.says), std::string::npos) << release.err;
        EXPECT_FALSE(fs::exists(publish));
        EXPECT_FALSE(fs::exists(out.path() / ("krom_" + c.version + "_amd64.deb")));
    }
}

}  // namespace
