#include "launcher/update_check.h"

#include "common/cp1252.h"
#include "common/number.h"
#include "common/replace_file.h"
#include "common/text_file.h"
#include "launcher/await_download.h"
#include "launcher/await_step.h"
#include "launcher/game_program.h"
#include "launcher/message_boxes.h"
#include "launcher/record_panel.h"
#include "launcher/update_signature.h"
#include "transfer/ftp.h"

#include <filesystem>

namespace {
constexpr int32_t onlineVersionFile = 43; // file number

// Connecting and logging in may take the client's whole time limit when the server is slow or
// silent: it runs on a thread of its own while the screen goes on painting, and the window's
// "Abbrechen" stops it.
StepEnd LogIn(const UpdaterDependencies& dependencies)
{
    StepOptions options;
    options.statusText = connectingText;
    return AwaitStep(updateConnection, *dependencies.progress, [host = dependencies.host] {
        return ftpOpen(updateConnection, host.c_str(), updateAccount, updatePassword);
    }, options);
}

// Makes (`make`) or enters the remote folder in the same way.
StepEnd UpdateFolderCommand(const UpdaterDependencies& dependencies, bool make)
{
    StepOptions options;
    options.statusText = openingFolderText;
    return AwaitStep(updateConnection, *dependencies.progress, [make] {
        return make ? ftpMakeDirectory(updateConnection, updateFolder)
                    : ftpChangeDirectory(updateConnection, updateFolder);
    }, options);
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
// failed or was cancelled, and then no file has changed. The connection is closed afterwards.
bool FetchVersionText(const UpdaterDependencies& dependencies, std::string& versionText)
{
    // Making the folder fails when it exists, and entering it when it can't: the download then
    // fails. Only "Abbrechen" ends the check here.
    if (UpdateFolderCommand(dependencies, true) == StepEnd::cancelled ||
        UpdateFolderCommand(dependencies, false) == StepEnd::cancelled)
        return false;
    const std::string temporary =
        FetchIntoTemporary(dependencies, remoteVersionFileName, onlineVersionFileName, versionFileLimit);
    ftpClose(updateConnection);
    if (temporary.empty() || !CommitTemporary(temporary, onlineVersionFileName, 0644)) return false;
    if (!fileOpenRead(onlineVersionFile, onlineVersionFileName)) return false;
    versionText = fileReadLine(onlineVersionFile);
    fileClose(onlineVersionFile);
    return true;
}

// With a public key, fetches the program's signature file on the still open connection into a
// temporary of its own and checks it over the whole downloaded program; the temporary is
// removed either way. Without a key every complete download passes.
bool SignatureAccepted(const UpdaterDependencies& dependencies, const std::string& program)
{
    if (dependencies.publicKey.empty()) return true;
    const std::string signatureName = std::string(gameProgramName) + signatureSuffix;
    const std::string signature = FetchIntoTemporary(dependencies, signatureName.c_str(), signatureName.c_str(),
                                                     static_cast<int64_t>(signatureFileLimit));
    if (signature.empty()) return false;
    const SignatureCheck check =
        CheckSignatureFiles(dependencies.publicKey, MapPath(program), MapPath(signature));
    RemoveTemporary(signature);
    return check == SignatureCheck::valid;
}

// Fetches the game program on a new connection into a temporary file beside the old one and
// moves it over the old one only when it is complete and may be installed. Succeeded when the
// program was replaced; cancelled when "Abbrechen" came before the program download (a cancel
// during it fails). Otherwise the old program is as it was and no temporary is left.
StepEnd ReplaceGameProgram(const UpdaterDependencies& dependencies)
{
    if (const StepEnd login = LogIn(dependencies); login != StepEnd::succeeded) return login;
    if (UpdateFolderCommand(dependencies, false) == StepEnd::cancelled) return StepEnd::cancelled;
    const std::string temporary = FetchIntoTemporary(dependencies, gameProgramName, gameProgramName, -1);
    // The installation check runs while the connection is still open in the remote folder.
    const bool installable = !temporary.empty() && SignatureAccepted(dependencies, temporary) &&
                             (!dependencies.mayInstall || dependencies.mayInstall(temporary));
    ftpClose(updateConnection);
    if (temporary.empty()) return StepEnd::failed;
    if (!installable) {
        RemoveTemporary(temporary);
        return StepEnd::failed;
    }
    return CommitTemporary(temporary, gameProgramName, 0755) != 0 ? StepEnd::succeeded : StepEnd::failed;
}

// The whole check without its box.
UpdateResult CheckForUpdate(UpdaterState& state, const UpdaterDependencies& dependencies)
{
    // The installed version first: when "LocVersion.txt" can't be opened there is nothing to
    // compare with, and the server need not be asked.
    int32_t localVersion = 0;
    if (!ReadInstalledVersion(localVersion)) return UpdateResult::silent;
    if (LogIn(dependencies) != StepEnd::succeeded) return UpdateResult::silent;
    std::string versionText;
    if (!FetchVersionText(dependencies, versionText)) return UpdateResult::silent;
    state.remoteVersion = IntegerValue32(versionText);

    // Any difference, higher or lower, is an update.
    if (state.remoteVersion == localVersion) {
        ReplaceFileWhole(localVersionFileName, versionText);
        return UpdateResult::upToDate;
    }
    switch (ReplaceGameProgram(dependencies)) {
    case StepEnd::cancelled: return UpdateResult::silent;
    case StepEnd::failed: return UpdateResult::failed;
    case StepEnd::succeeded: break;
    }
    // The program is in place; the next check compares against its version.
    ReplaceFileWhole(localVersionFileName, versionText);
    return UpdateResult::replaced;
}
}

UpdateResult RunUpdateCheck(UpdaterState& state, const UpdaterDependencies& dependencies)
{
    const UpdateResult result = CheckForUpdate(state, dependencies);
    // The window stays up from step to step and goes before the box comes.
    dependencies.progress->Hide();
    const char* text = nullptr;
    switch (result) {
    case UpdateResult::silent: return result;
    case UpdateResult::upToDate: text = noUpdateText; break;
    case UpdateResult::replaced: text = updateDoneText; break;
    case UpdateResult::failed: text = updateFailedText; break;
    }
    dependencies.boxes->ShowMessage(updaterCaption, text);
    return result;
}
