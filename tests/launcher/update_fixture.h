#pragma once
// The update check as the tests run it: against the FTP server on 127.0.0.1 whose port the test
// set with ftpUsePortForTesting, with boxes and progress that record what they were shown.
#include "launcher/update_check.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"

#include "fake_boxes.h"
#include "fake_progress.h"

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <utility>

inline UpdaterDependencies TestDependencies(FakeBoxes& boxes, FakeProgress& progress, const std::string& publicKey = "",
                                            InstallCheck mayInstall = {})
{
    UpdaterDependencies dependencies;
    dependencies.host = "127.0.0.1";
    dependencies.boxes = &boxes;
    dependencies.progress = &progress;
    dependencies.publicKey = publicKey;
    dependencies.mayInstall = std::move(mayInstall);
    return dependencies;
}

inline UpdateResult CheckForUpdate(UpdaterState& state, FakeBoxes& boxes, FakeProgress& progress,
                                   const std::string& publicKey = "", InstallCheck mayInstall = {})
{
    return RunUpdateCheck(state, TestDependencies(boxes, progress, publicKey, std::move(mayInstall)));
}

// Closes every connection and puts the client's port and time limit back, for the next test.
inline void EndUpdateCheckTest()
{
    networkStop();
    ftpUsePortForTesting(0);
    ftpUseTimeLimitForTesting(std::chrono::milliseconds(0));
}

// The files in the working folder, by name: no temporary may be left behind.
inline std::set<std::string> FolderNames()
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        names.insert(entry.path().filename().string());
    return names;
}
