// The update check from web hosts: signed updates over HTTPS from a local server whose
// certificate authority the test made, mirrors tried in turn, and an ftp:// mirror.
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_check.h"
#include "launcher/update_locations.h"
#include "launcher/update_signature.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"
#include "transfer/https_testing.h"

#include "fake_boxes.h"
#include "fake_progress.h"
#include "local_ftp_server.h"
#include "local_https_server.h"
#include "signed_files.h"
#include "temp_folder.h"
#include "update_fixture.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::string oldProgram = "old program\n";
const std::string newProgram = PatternBytes(300000, 5);

class MirrorUpdate : public testing::Test {
protected:
    void SetUp() override
    {
        for (TempFolder* root : {&first, &second}) {
            fs::create_directories(root->path() / "krom");
            WriteBytes(*root / "krom/Version.txt", "2\r\n");
            maker.SignedProgram(*root / ("krom/" + std::string(gameProgramName)), newProgram, *root / "krom/Version.txt");
        }
        httpsTrustOnlyForTesting(certificates.authority());
        httpsUseTimeLimitForTesting(std::chrono::seconds(3));
        ftpUseTimeLimitForTesting(std::chrono::seconds(3));
        PutFile(gameProgramName, oldProgram);
        fs::permissions(gameProgramName, fs::perms(0755));
        PutFile(localVersionFileName, "1");
    }
    void TearDown() override
    {
        httpsTrustOnlyForTesting("");
        httpsUseTimeLimitForTesting(std::chrono::seconds(0));
        EndUpdateCheckTest();
    }

    UpdateResult Check(const std::string& addresses, bool signedUpdates = true)
    {
        const auto locations = ParseUpdateLocations(addresses);
        EXPECT_TRUE(locations.has_value()) << addresses;
        UpdaterDependencies dependencies;
        dependencies.host = "update server that must not be asked.invalid";
        dependencies.mirrors = locations.value_or(std::vector<UpdateLocation>{});
        dependencies.boxes = &boxes;
        dependencies.progress = &progress;
        dependencies.publicKey = signedUpdates ? maker.publicKey : "";
        return RunUpdateCheck(state, dependencies);
    }

    // The game folder with the new program (version 2) or the old one (version 1).
    void ExpectGameFolder(bool replaced, const char* box)
    {
        EXPECT_TRUE(FileBytes(gameProgramName) == (replaced ? newProgram : oldProgram));
        EXPECT_EQ(fs::status(gameProgramName).permissions(), fs::perms(0755));
        EXPECT_EQ(FileBytes(localVersionFileName), replaced ? "2" : "1");
        if (box == nullptr) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, box);
        }
        std::set<std::string> names = FolderNames();
        names.erase(onlineVersionFileName);
        EXPECT_EQ(names, (std::set<std::string>{gameProgramName, localVersionFileName}));
    }

    TestCertificates certificates;
    TempFolder first, second;  // two hosts' folders, each with krom/ signed
    TempFolder keys;
    TestKey maker{keys, "maker.key"};
    WorkFolder work;
    FakeBoxes boxes;
    FakeProgress progress;
    UpdaterState state;
};

TEST_F(MirrorUpdate, AWholeSignedUpdateOverHttps)
{
    LocalHttpsServer server(certificates, first.path().string());
    EXPECT_EQ(Check(server.Address("/krom/", "localhost")), UpdateResult::replaced);
    ExpectGameFolder(true, updateDoneText);
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"/krom/Version.txt", "/krom/KROM", "/krom/KROM.sig"}));
    boxes.shown.clear();
    EXPECT_EQ(Check(server.Address("/krom/")), UpdateResult::upToDate);
}

// The version must come whole; without it nothing happens and nothing is said.
TEST_F(MirrorUpdate, NoVersionFileIsSilent)
{
    LocalHttpsServer server(certificates, first.path().string());
    server.SetRules(R"({"/krom/Version.txt": {"status": 404}})");
    EXPECT_EQ(Check(server.Address("/krom/")), UpdateResult::silent);
    ExpectGameFolder(false, nullptr);
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/krom/Version.txt"});
}

// A server the client can't trust gets no request, and the player hears of it.
TEST_F(MirrorUpdate, CertificatesThatDoNotVerifyFailTheUpdate)
{
    for (const char* certificate : {"untrusted", "expired"}) {
        SCOPED_TRACE(certificate);
        boxes.shown.clear();
        LocalHttpsServer server(certificates, first.path().string(), certificate);
        EXPECT_EQ(Check(server.Address("/krom/", "localhost")), UpdateResult::failed);
        ExpectGameFolder(false, updateFailedText);
        EXPECT_TRUE(server.Requests().empty());
    }
}

// The first mirror breaks off mid-program; the second is asked from the start and gives it.
TEST_F(MirrorUpdate, TheNextMirrorWhenOneFailsMidProgram)
{
    LocalHttpsServer broken(certificates, first.path().string());
    LocalHttpsServer good(certificates, second.path().string());
    broken.SetRules(R"({"/krom/KROM": {"cut": 100000}})");
    EXPECT_EQ(Check(broken.Address("/krom/") + " " + good.Address("/krom/")), UpdateResult::replaced);
    ExpectGameFolder(true, updateDoneText);
    EXPECT_EQ(broken.Requests(), (std::vector<std::string>{"/krom/Version.txt", "/krom/KROM"}));
    EXPECT_EQ(good.Requests(), (std::vector<std::string>{"/krom/Version.txt", "/krom/KROM", "/krom/KROM.sig"}));
}

// A mirror needs no trust: a program signed with another key is refused there, and the next
// mirror's is installed; with no good mirror left the update fails.
TEST_F(MirrorUpdate, AMirrorWithABadSignatureIsPassedOver)
{
    TestKey stranger(keys, "stranger.key");
    stranger.SignedProgram(first / "krom/KROM", newProgram, first / "krom/Version.txt");
    LocalHttpsServer forged(certificates, first.path().string());
    {
        LocalHttpsServer good(certificates, second.path().string());
        EXPECT_EQ(Check(forged.Address("/krom/") + " " + good.Address("/krom/")), UpdateResult::replaced);
        ExpectGameFolder(true, updateDoneText);
    }
    PutFile(gameProgramName, oldProgram);
    PutFile(localVersionFileName, "1");
    boxes.shown.clear();
    EXPECT_EQ(Check(forged.Address("/krom/")), UpdateResult::failed);
    ExpectGameFolder(false, updateFailedText);
}

// An ftp:// mirror on IPv6 first, unreachable; then an FTP folder below the account's start with
// an anonymous login; the HTTPS mirror last is not asked.
TEST_F(MirrorUpdate, FtpMirrors)
{
    const uint16_t closed = FreeLoopbackPort("::1");
    LocalFtpServer ftp(second.path().string(), "::1");
    LocalHttpsServer https(certificates, first.path().string());
    // pyftpdlib's account: the address carries it.
    const std::string account = std::string(LocalFtpServer::kUser) + ":" + LocalFtpServer::kPassword + "@";
    EXPECT_EQ(Check("ftp://[::1]:" + std::to_string(closed) + "/krom/ ftp://" + account + "[::1]:" +
                    std::to_string(ftp.port()) + "/krom " + https.Address("/krom/")),
              UpdateResult::replaced);
    ExpectGameFolder(true, updateDoneText);
    EXPECT_TRUE(https.Requests().empty());
}

// Without a key only the transfer tells a whole file: a body with no length that ends by a bare
// TCP close (which anyone on the path can make) is never installed, nor is a version so cut
// ("17" read as "1"); one closed by TLS's close_notify, or sent in chunks, is.
TEST_F(MirrorUpdate, WithoutAKeyOnlyABodyKnownWholeCounts)
{
    const struct {
        const char* what;
        const char* rules;
        UpdateResult result;
        const char* box;
    } cases[] = {
        {"program cut by a bare close", R"({"/krom/KROM": {"nolength": true, "cut": 100000}})", UpdateResult::failed,
         updateFailedText},
        {"whole program, bare close", R"({"/krom/KROM": {"nolength": true}})", UpdateResult::failed, updateFailedText},
        {"version cut by a bare close", R"({"/krom/Version.txt": {"nolength": true, "cut": 1}})",
         UpdateResult::silent, nullptr},
        {"program closed properly", R"({"/krom/KROM": {"nolength": true, "tlsclose": true}})",
         UpdateResult::replaced, updateDoneText},
        {"program in chunks", R"({"/krom/KROM": {"chunked": true}})", UpdateResult::replaced, updateDoneText},
        {"program in chunks, cut", R"({"/krom/KROM": {"chunked": true, "cut": 100000}})", UpdateResult::failed,
         updateFailedText},
    };
    LocalHttpsServer server(certificates, first.path().string());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool versionCut = std::string(c.rules).find("Version.txt") != std::string::npos;
        WriteBytes(first / "krom/Version.txt", versionCut ? "17" : "2\r\n");
        WriteBytes(first / "krom/KROM", newProgram);
        PutFile(gameProgramName, oldProgram);
        fs::permissions(gameProgramName, fs::perms(0755));
        PutFile(localVersionFileName, "1");
        boxes.shown.clear();
        server.SetRules(c.rules);
        EXPECT_EQ(Check(server.Address("/krom/"), false), c.result);
        ExpectGameFolder(c.result == UpdateResult::replaced, c.box);
    }
}

// "Abbrechen" during a mirror's program ends the check: no other mirror is asked.
TEST_F(MirrorUpdate, AbbrechenStopsEveryMirror)
{
    LocalHttpsServer slow(certificates, first.path().string());
    LocalHttpsServer good(certificates, second.path().string());
    slow.SetRules(R"({"/krom/KROM": {"drip": 20}})");
    progress.cancelOnProgramBytes = true;
    EXPECT_EQ(Check(slow.Address("/krom/") + " " + good.Address("/krom/")), UpdateResult::failed);
    ExpectGameFolder(false, updateFailedText);
    EXPECT_TRUE(good.Requests().empty());
}

}  // namespace
