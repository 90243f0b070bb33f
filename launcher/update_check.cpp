#include "launcher/update_check.h"

#include "common/cp1252.h"
#include "common/read_file.h"
#include "common/number.h"
#include "common/replace_file.h"
#include "launcher/await_download.h"
#include "launcher/await_step.h"
#include "launcher/game_program.h"
#include "launcher/message_boxes.h"
#include "launcher/record_panel.h"
#include "launcher/update_signature.h"
#include "launcher/version_text.h"
#include "transfer/ftp.h"

#include <sys/stat.h>

#include <atomic>

namespace {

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
// connection, and waits for it. The temporary, held, when the download is complete; else an
// empty one (and no file is left). The limits are kept by the transfer as the bytes arrive.
// A cancelled download closes the connection.
HeldTemporary FetchIntoTemporary(const UpdaterDependencies& dependencies, const char* remoteName,
                                 const char* localName, DownloadTarget limits)
{
    HeldTemporary temporary = CreateTemporaryBeside(localName);
    if (!temporary) return {};
    limits.file = temporary.fd();
    if (!ftpDownloadInto(updateConnection, remoteName, limits, 1)) return {};
    AwaitOptions options;
    options.fileName = remoteName;
    if (AwaitDownload(updateConnection, *dependencies.progress, options) != DownloadEnd::finished) return {};
    return temporary;
}

// The version text of the server's "Version.txt", which is kept as "OnVersion.txt"; false when
// the fetch failed or was cancelled, or its first line is not whole within what is read, and
// then no file has changed. The connection is closed afterwards.
bool FetchVersionText(const UpdaterDependencies& dependencies, std::string& versionText)
{
    // Making the folder fails when it exists, and entering it when it can't: the download then
    // fails. Only "Abbrechen" ends the check here.
    if (UpdateFolderCommand(dependencies, true) == StepEnd::cancelled ||
        UpdateFolderCommand(dependencies, false) == StepEnd::cancelled)
        return false;
    // Release notes may follow the number: the file is read up to its limit, and only its
    // first line counts.
    HeldTemporary temporary = FetchIntoTemporary(dependencies, remoteVersionFileName, onlineVersionFileName,
                                                 {-1, versionFileLimit, true});
    ftpClose(updateConnection);
    if (!temporary) return false;
    const auto bytes = ReadFromStart(temporary.fd(), static_cast<size_t>(versionFileLimit));
    if (!bytes) return false;
    const auto text = VersionTextOf(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!text || !CommitTemporary(std::move(temporary), onlineVersionFileName, 0644)) return false;
    versionText = *text;
    return true;
}

// With a public key, fetches the program's signature file on the still open connection into a
// temporary of its own; without one there is nothing to fetch. False when a signature was
// needed and did not come.
bool FetchSignature(const UpdaterDependencies& dependencies, HeldTemporary& signature)
{
    if (dependencies.publicKey.empty()) return true;
    const std::string signatureName = std::string(gameProgramName) + signatureSuffix;
    signature = FetchIntoTemporary(dependencies, signatureName.c_str(), signatureName.c_str(),
                                   {-1, static_cast<int64_t>(signatureFileLimit), false});
    return static_cast<bool>(signature);
}

// Makes the downloaded program ready to be committed on a thread of its own, so the window goes
// on painting and "Abbrechen" stops it: syncs it to the disk (a large program takes a while) and,
// with a key, checks the signature over the version text and the program. Both files are read
// through the descriptors that wrote them, never by name: the program that is committed is the
// program that was checked.
bool ProgramReady(const UpdaterDependencies& dependencies, const std::string& versionText,
                  const HeldTemporary& program, const HeldTemporary& signature)
{
    std::atomic<bool> stop{false};
    StepOptions options;
    options.statusText = dependencies.publicKey.empty() ? savingProgramText : checkingSignatureText;
    const StepEnd end = AwaitWork(*dependencies.progress, [&] {
        if (!SyncTemporary(program)) return false;
        return dependencies.publicKey.empty() ||
               CheckSignature(dependencies.publicKey, versionText, program.fd(), signature.fd(), &stop) ==
                   SignatureCheck::valid;
    }, [&stop] { stop = true; }, options);
    if (dependencies.programCheckedForTesting) dependencies.programCheckedForTesting(program.name());
    return end == StepEnd::succeeded;
}

// Fetches the game program on a new connection into a temporary file beside the old one and
// moves it over the old one only when it is complete, not empty and may be installed, and the
// new "LocVersion.txt" can follow it. Succeeded when both were put in place; cancelled when
// "Abbrechen" came before the program download (a cancel during it fails). Otherwise the old
// program and version are as they were and no temporary is left.
StepEnd ReplaceGameProgram(const UpdaterDependencies& dependencies, const std::string& versionText)
{
    if (const StepEnd login = LogIn(dependencies); login != StepEnd::succeeded) return login;
    if (UpdateFolderCommand(dependencies, false) == StepEnd::cancelled) return StepEnd::cancelled;
    HeldTemporary program = FetchIntoTemporary(dependencies, gameProgramName, gameProgramName,
                                               {-1, static_cast<int64_t>(signedProgramLimit), false});
    HeldTemporary signature;
    // The signature comes over the same connection, still open in the remote folder, and so
    // may the installation check fetch more.
    const bool fetched = program && FetchSignature(dependencies, signature);
    const bool allowed = fetched && (!dependencies.mayInstall || dependencies.mayInstall(program.name()));
    ftpClose(updateConnection);
    struct stat info;
    if (!allowed || ::fstat(program.fd(), &info) != 0 || info.st_size == 0) return StepEnd::failed;
    if (!ProgramReady(dependencies, versionText, program, signature)) return StepEnd::failed;
    // Both files or neither: the program goes in place only when the version can follow, and
    // comes back out when it could not after all.
    return CommitWithCompanion(std::move(program), gameProgramName, 0755, localVersionFileName, versionText)
               ? StepEnd::succeeded
               : StepEnd::failed;
}

// Removes what an earlier check, killed half-way, left behind; what a running check holds stays.
void SweepLeftovers()
{
    SweepTemporaries(onlineVersionFileName);
    SweepTemporaries(gameProgramName);
    SweepTemporaries(std::string(gameProgramName) + signatureSuffix);
    SweepTemporaries(localVersionFileName);
}

// The whole check without its box.
UpdateResult CheckForUpdate(UpdaterState& state, const UpdaterDependencies& dependencies)
{
    SweepLeftovers();
    // The installed version first: when "LocVersion.txt" can't be opened there is nothing to
    // compare with, and the server need not be asked.
    int32_t localVersion = 0;
    if (!ReadInstalledVersion(localVersion)) return UpdateResult::silent;
    if (LogIn(dependencies) != StepEnd::succeeded) return UpdateResult::silent;
    std::string versionText;
    if (!FetchVersionText(dependencies, versionText)) return UpdateResult::silent;
    state.remoteVersion = IntegerValue32(versionText);

    // Any difference, higher or lower, is an update: a lower one is the maker's way back.
    if (state.remoteVersion == localVersion) {
        ReplaceFileWhole(localVersionFileName, versionText);
        return UpdateResult::upToDate;
    }
    switch (ReplaceGameProgram(dependencies, versionText)) {
    case StepEnd::cancelled: return UpdateResult::silent;
    case StepEnd::failed: return UpdateResult::failed;
    case StepEnd::succeeded: break;
    }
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
