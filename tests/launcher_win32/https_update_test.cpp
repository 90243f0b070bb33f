// The Windows launcher's update check over HTTPS (WinHTTP) from a local server, with the test's
// certificate authority in the machine's ROOT store as Windows trusts one: a whole update, and
// the programs and servers it refuses.
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_check.h"
#include "launcher/update_locations.h"
#include "transfer/ftp.h"
#include "transfer/https_testing.h"

#include "fake_boxes.h"
#include "fake_progress.h"
#include "local_https_server.h"
#include "trusted_authority.h"
#include "update_fixture.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string oldProgram = "old program\n";
const std::string newProgram = PatternBytes(300000, 5);

TEST(WindowsHttpsUpdate, AWholeUpdateAndWhatIsRefused)
{
    TestCertificates certificates;
    TempFolder served;
    fs::create_directories(served.path() / "krom");
    WriteBytes(served / "krom/Version.txt", "2\r\n");
    WriteBytes(served / ("krom/" + std::string(gameProgramName)), newProgram);
    const TrustedAuthority trusted(certificates.authority());
    httpsUseTimeLimitForTesting(std::chrono::seconds(5));
    const struct {
        const char* what;
        const char* certificate;
        const char* rules;
        UpdateResult result;
    } cases[] = {
        {"a whole program with its length", "server", "{}", UpdateResult::replaced},
        // WinHTTP (under wine) ends a chunked body cut by a bare close as it ends a whole one:
        // only a length tells a whole program here.
        {"a program in chunks", "server", R"({"/krom/KROM.exe": {"chunked": true}})", UpdateResult::failed},
        {"a program in chunks, cut", "server", R"({"/krom/KROM.exe": {"chunked": true, "cut": 100000}})",
         UpdateResult::failed},
        {"no length, cut by a bare close", "server", R"({"/krom/KROM.exe": {"nolength": true, "cut": 100000}})",
         UpdateResult::failed},
        {"no length, closed properly", "server", R"({"/krom/KROM.exe": {"nolength": true, "tlsclose": true}})",
         UpdateResult::failed},
        {"cut short of its length", "server", R"({"/krom/KROM.exe": {"cut": 100000}})", UpdateResult::failed},
        {"a certificate no authority signed", "untrusted", "{}", UpdateResult::failed},
        {"an expired certificate", "expired", "{}", UpdateResult::failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder work;
        PutFile(gameProgramName, oldProgram);
        PutFile(localVersionFileName, "1");
        LocalHttpsServer server(certificates, served.path().string(), c.certificate);
        server.SetRules(c.rules);
        FakeBoxes boxes;
        FakeProgress progress;
        UpdaterState state;
        UpdaterDependencies dependencies;
        dependencies.host = "update server that must not be asked.invalid";
        dependencies.mirrors = ParseUpdateLocations(server.Address("/krom/", "localhost")).value();
        dependencies.boxes = &boxes;
        dependencies.progress = &progress;
        EXPECT_EQ(RunUpdateCheck(state, dependencies), c.result);
        const bool replaced = c.result == UpdateResult::replaced;
        EXPECT_TRUE(FileBytes(gameProgramName) == (replaced ? newProgram : oldProgram));
        EXPECT_EQ(FileBytes(localVersionFileName), replaced ? "2" : "1");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, replaced ? updateDoneText : updateFailedText);
        std::set<std::string> names = FolderNames();
        names.erase(onlineVersionFileName);
        EXPECT_EQ(names, (std::set<std::string>{gameProgramName, localVersionFileName}));
        networkStop();
    }
    httpsUseTimeLimitForTesting(std::chrono::seconds(0));
}

}  // namespace
