// The update check with a public key, end to end against a real FTP server: the game program
// is installed only when its signature verifies; otherwise nothing the player has changes.
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_check.h"
#include "launcher/update_signature.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"

#include "fake_boxes.h"
#include "fake_progress.h"
#include "local_ftp_server.h"
#include "signed_files.h"
#include "temp_folder.h"
#include "update_fixture.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::string oldProgram = "old program\n";
const std::string newProgram = PatternBytes(300000, 3);

class SignedUpdate : public ::testing::Test {
public:
    TempFolder server;  // the FTP server's root
    TempFolder keys;    // the maker's keys, outside the server's reach
    TestKey maker{keys, "maker.key"};
    const std::string remote = server / updateFolder;
    const std::string remoteProgram = remote + "/" + gameProgramName;
    const std::string remoteSignature = remoteProgram + signatureSuffix;
    const std::string remoteVersion = remote + "/" + remoteVersionFileName;
    std::unique_ptr<LocalFtpServer> ftp;
    WorkFolder work;  // the game folder, the working folder
    FakeBoxes boxes;
    FakeProgress progress;
    UpdaterState state;

    void SetUp() override
    {
        fs::create_directories(remote);
        WriteBytes(remoteVersion, "2\r\n");
        maker.SignedProgram(remoteProgram, newProgram, remoteVersion);
        ftp = std::make_unique<LocalFtpServer>(server.path().string());
        ftpUseTimeLimitForTesting(std::chrono::seconds(5));
        ftpUsePortForTesting(ftp->port());
        PutFile(gameProgramName, oldProgram);
        fs::permissions(gameProgramName, fs::perms(0755));
        PutFile(localVersionFileName, "1");
    }
    void TearDown() override { EndUpdateCheckTest(); }

    UpdateResult Check(const std::string& publicKey) { return CheckForUpdate(state, boxes, progress, publicKey); }

    // The game folder after the check installed the new program (version 2) or refused it and
    // kept the old one (version 1), and the one box that said so.
    void ExpectGameFolder(bool replaced)
    {
        EXPECT_EQ(FileBytes(gameProgramName), replaced ? newProgram : oldProgram);
        EXPECT_EQ(fs::status(gameProgramName).permissions(), fs::perms(0755));
        EXPECT_EQ(FileBytes(localVersionFileName), replaced ? "2" : "1");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, updaterCaption);
        EXPECT_EQ(boxes.shown[0].text, replaced ? updateDoneText : updateFailedText);
        EXPECT_EQ(FolderNames(), (std::set<std::string>{gameProgramName, localVersionFileName, onlineVersionFileName}));
    }
    void ExpectReplaced() { ExpectGameFolder(true); }
    void ExpectRefused() { ExpectGameFolder(false); }
};

}  // namespace

TEST_F(SignedUpdate, AGoodSignatureInstallsTheProgram)
{
    EXPECT_EQ(Check(maker.publicKey), UpdateResult::replaced);
    ExpectReplaced();
    // The next check finds the installed version.
    boxes.shown.clear();
    EXPECT_EQ(Check(maker.publicKey), UpdateResult::upToDate);
}

// What the server offers in place of the signed program, each refused with the old program kept.
struct Offer {
    const char* name;
    std::function<void(SignedUpdate&)> change;
};

void PrintTo(const Offer& offer, std::ostream* out)
{
    *out << offer.name;
}

class SignedUpdateRefused : public SignedUpdate, public ::testing::WithParamInterface<Offer> {};

TEST_P(SignedUpdateRefused, KeepsTheOldProgram)
{
    GetParam().change(*this);
    EXPECT_EQ(Check(maker.publicKey), UpdateResult::failed);
    ExpectRefused();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignedUpdateRefused,
    ::testing::Values(
        Offer{"programAlteredAfterSigning",
              [](SignedUpdate& t) {
                  std::string altered = newProgram;
                  altered[123456] = static_cast<char>(altered[123456] ^ 0x20);
                  WriteBytes(t.remoteProgram, altered);
              }},
        Offer{"signedByAnotherKey",
              [](SignedUpdate& t) { TestKey(t.keys, "other.key").SignedProgram(t.remoteProgram, newProgram, t.remoteVersion); }},
        Offer{"noSignature", [](SignedUpdate& t) { fs::remove(t.remoteSignature); }},
        // The signed program offered as another version than the one it was signed with.
        Offer{"anotherVersionOverTheSignedProgram", [](SignedUpdate& t) { WriteBytes(t.remoteVersion, "7\r\n"); }},
        Offer{"theVersionWrittenOtherwise", [](SignedUpdate& t) { WriteBytes(t.remoteVersion, "02\r\n"); }},
        Offer{"signatureOneByteShort",
              [](SignedUpdate& t) { WriteBytes(t.remoteSignature, ReadBytes(t.remoteSignature).substr(1)); }},
        Offer{"signatureOneByteLong",
              [](SignedUpdate& t) { WriteBytes(t.remoteSignature, ReadBytes(t.remoteSignature) + "\n"); }},
        Offer{"signatureOfMegabytes",
              [](SignedUpdate& t) { WriteBytes(t.remoteSignature, PatternBytes(8 << 20, 9)); }},
        Offer{"signatureIsAFolder",
              [](SignedUpdate& t) {
                  fs::remove(t.remoteSignature);
                  fs::create_directory(t.remoteSignature);
              }}),
    [](const auto& info) { return std::string(info.param.name); });

// The maker's way back from a bad release: a lower version, signed, installs like a higher one.
TEST_F(SignedUpdate, ALowerVersionSignedByTheMakerInstalls)
{
    PutFile(localVersionFileName, "3");
    EXPECT_EQ(Check(maker.publicKey), UpdateResult::replaced);
    EXPECT_EQ(FileBytes(gameProgramName), newProgram);
    EXPECT_EQ(FileBytes(localVersionFileName), "2");
}

TEST_F(SignedUpdate, AKeyThatIsNoKeyRefusesEveryProgram)
{
    for (const std::string& key : {std::string("zz"), std::string(64, '0'), maker.publicKey.substr(2)}) {
        SCOPED_TRACE(key);
        boxes.shown.clear();
        EXPECT_EQ(Check(key), UpdateResult::failed);
        ExpectRefused();
    }
}

// Whoever can write the game folder may swap the downloaded program for a link to the genuine,
// signed program while the signature is checked, and put it back before the commit. The check
// reads the bytes that arrived, through the descriptor that wrote them, so the altered program
// the server sent with the genuine signature is refused.
TEST_F(SignedUpdate, ASwapDuringTheCheckNeverInstallsTheAlteredProgram)
{
    const std::string genuine = keys / "genuine";
    maker.SignedProgram(genuine, newProgram, remoteVersion);
    fs::copy_file(genuine + signatureSuffix, remoteSignature, fs::copy_options::overwrite_existing);
    std::string altered = newProgram;
    altered[4096] = static_cast<char>(altered[4096] ^ 0x01);
    WriteBytes(remoteProgram, altered);
    const std::string aside = keys / "aside";
    UpdaterDependencies dependencies = TestDependencies(boxes, progress, maker.publicKey, [&](std::string_view temporary) {
        const std::string name(temporary);
        fs::rename(name, aside);
        fs::create_symlink(genuine, name);
        return true;
    });
    dependencies.programCheckedForTesting = [&](const std::string& temporary) {
        fs::remove(temporary);
        fs::rename(aside, temporary);
    };
    EXPECT_EQ(RunUpdateCheck(state, dependencies), UpdateResult::failed);
    ExpectRefused();
}

// A build without a key installs whatever complete program the server sends, signed or not.
TEST_F(SignedUpdate, WithoutAKeyTheProgramIsInstalledUnsigned)
{
    fs::remove(remoteSignature);
    EXPECT_EQ(Check(""), UpdateResult::replaced);
    ExpectReplaced();
}
