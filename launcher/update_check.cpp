#include "launcher/update_check.h"

#include "common/cp1252.h"
#include "common/number.h"
#include "common/replace_file.h"
#include "common/text_file.h"
#include "launcher/await_download.h"
#include "launcher/game_program.h"
#include "launcher/message_boxes.h"
#include "launcher/record_panel.h"
#include "transfer/ftp.h"

#include <chrono>
#include <filesystem>
#include <future>

namespace {
constexpr int32_t onlineVersionFile = 43; // file number

// Connecting and logging in may take the client's whole time limit when the server is slow or
// silent: it runs on a thread of its own while the screen goes on painting.
bool LogIn(const UpdaterDependencies& dependencies)
{
    auto login = std::async(std::launch::async, [host = dependencies.host] {
        return ftpOpen(updateConnection, host.c_str(), updateAccount, updatePassword);
    });
    while (login.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        dependencies.progress->Wait(50);
    return login.get() != 0;
}

// Fetches `remoteName` into a new temporary file beside `localName`, on the open update
// connection, and waits for it. The temporary's name when the download is complete, else ""
// (and the temporary is gone). A cancelled or limited download closes the connection.
std::string FetchIntoTemporary(const UpdaterDependencies& dependencies, const char* remoteName,
                               const char* localName, int64_t sizeLimit)
{
    const std::string temporary = CreateTemporaryBeside(localName);
    if (temporary.empty()) return "";
    DownloadEnd end = DownloadEnd::failed;
    if (ftpDownload(updateConnection, remoteName, temporary.c_str(), 1)) {
        AwaitOptions options;
        options.fileName = remoteName;
        options.sizeLimit = sizeLimit;
        end = AwaitDownload(updateConnection, *dependencies.progress, options);
    }
    // A file that grew past the limit between two looks at it is refused all the same.
    std::error_code unknown;
    const auto size = std::filesystem::file_size(MapPath(temporary), unknown);
    const bool fits = sizeLimit < 0 || (!unknown && size <= static_cast<uint64_t>(sizeLimit));
    if (end == DownloadEnd::finished && fits) return temporary;
    RemoveTemporary(temporary);
    return "";
}

// The first line of the server's "Version.txt", kept as "OnVersion.txt"; false when the fetch
// failed, and then no file has changed. The connection is closed afterwards.
bool FetchVersionText(const UpdaterDependencies& dependencies, std::string& versionText)
{
    ftpMakeDirectory(updateConnection, updateFolder); // fails when the folder exists: fine
    ftpChangeDirectory(updateConnection, updateFolder);
    const std::string temporary =
        FetchIntoTemporary(dependencies, remoteVersionFileName, onlineVersionFileName, versionFileLimit);
    ftpClose(updateConnection);
    if (temporary.empty() || !CommitTemporary(temporary, onlineVersionFileName, 0644)) return false;
    if (!fileOpenRead(onlineVersionFile, onlineVersionFileName)) return false;
    versionText = fileReadLine(onlineVersionFile);
    fileClose(onlineVersionFile);
    return true;
}

// Fetches the game program on a new connection into a temporary file beside the old one and
// moves it over the old one only when it is complete and may be installed. True when the
// program was replaced; otherwise the old program is as it was and no temporary is left.
bool ReplaceGameProgram(const UpdaterDependencies& dependencies)
{
    if (!LogIn(dependencies)) return false;
    ftpChangeDirectory(updateConnection, updateFolder);
    const std::string temporary = FetchIntoTemporary(dependencies, gameProgramName, gameProgramName, -1);
    // The installation check runs while the connection is still open in the remote folder.
    const bool installable = !temporary.empty() && (!dependencies.mayInstall || dependencies.mayInstall(temporary));
    ftpClose(updateConnection);
    if (temporary.empty()) return false;
    if (!installable) {
        RemoveTemporary(temporary);
        return false;
    }
    return CommitTemporary(temporary, gameProgramName, 0755) != 0;
}
}

UpdateResult RunUpdateCheck(UpdaterState& state, const UpdaterDependencies& dependencies)
{
    // The installed version first: when "LocVersion.txt" can't be opened there is nothing to
    // compare with, and the server need not be asked.
    int32_t localVersion = 0;
    if (!ReadInstalledVersion(localVersion)) return UpdateResult::silent;
    if (!LogIn(dependencies)) return UpdateResult::silent;
    std::string versionText;
    if (!FetchVersionText(dependencies, versionText)) return UpdateResult::silent;
    state.remoteVersion = IntegerValue32(versionText);

    // Any difference, higher or lower, is an update.
    if (state.remoteVersion == localVersion) {
        ReplaceFileWhole(localVersionFileName, versionText);
        dependencies.boxes->ShowMessage(dependencies.parent, updaterCaption, noUpdateText);
        return UpdateResult::upToDate;
    }
    if (!ReplaceGameProgram(dependencies)) {
        dependencies.boxes->ShowMessage(dependencies.parent, updaterCaption, updateFailedText);
        return UpdateResult::failed;
    }
    // The program is in place; the next check compares against its version.
    ReplaceFileWhole(localVersionFileName, versionText);
    dependencies.boxes->ShowMessage(dependencies.parent, updaterCaption, updateDoneText);
    return UpdateResult::replaced;
}
