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
#include "launcher/update_source.h"
#include "launcher/version_text.h"
#include "transfer/ftp.h"

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// One source as the check uses it, and whether the player has stopped the check.
struct Round {
    const UpdaterDependencies& dependencies;
    UpdateSource& source;
    bool cancelled = false;
    bool untrusted = false;  // the source was reached but its certificate did not verify
};

// Fetches `remoteName` from the round's source into a new temporary file beside `localName`,
// and waits for it. The temporary, held, when the download is complete; else an empty one (and
// no file is left). The limits are kept by the transfer as the bytes arrive.
HeldTemporary FetchIntoTemporary(Round& round, const char* remoteName, const char* localName, DownloadTarget limits)
{
    HeldTemporary temporary = CreateTemporaryBeside(localName);
    if (!temporary) return {};
    limits.file = temporary.fd();
    const DownloadEnd end = round.source.Fetch(remoteName, limits, *round.dependencies.progress);
    if (end == DownloadEnd::cancelled) round.cancelled = true;
    if (end == DownloadEnd::untrusted) round.untrusted = true;
    if (end != DownloadEnd::finished) return {};
    return temporary;
}

// The version text of the source's "Version.txt", which is kept as "OnVersion.txt"; false when
// the fetch failed or was cancelled, or its first line is not whole within what is read, and
// then no file has changed. The source's round is ended afterwards.
bool FetchVersionText(Round& round, std::string& versionText)
{
    const StepEnd opened = round.source.Open(*round.dependencies.progress, true);
    round.cancelled = opened == StepEnd::cancelled;
    if (opened != StepEnd::succeeded) {
        round.source.Close();
        return false;
    }
    // Release notes may follow the number: the file is read up to its limit, and only its
    // first line counts.
    HeldTemporary temporary = FetchIntoTemporary(round, remoteVersionFileName, onlineVersionFileName,
                                                 {-1, versionFileLimit, true});
    round.source.Close();
    if (!temporary) return false;
    const auto bytes = ReadFromStart(temporary.fd(), static_cast<size_t>(versionFileLimit));
    if (!bytes) return false;
    const auto text = VersionTextOf(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!text || !CommitTemporary(std::move(temporary), onlineVersionFileName, 0644)) return false;
    versionText = *text;
    return true;
}

// With a public key, fetches the program's signature file in the same round into a temporary of
// its own; without one there is nothing to fetch. False when a signature was needed and did not
// come.
bool FetchSignature(Round& round, HeldTemporary& signature)
{
    if (round.dependencies.publicKey.empty()) return true;
    const std::string signatureName = std::string(gameProgramName) + signatureSuffix;
    signature = FetchIntoTemporary(round, signatureName.c_str(), signatureName.c_str(),
                                   {-1, static_cast<int64_t>(signatureFileLimit), false});
    return static_cast<bool>(signature);
}

// Makes the downloaded program ready to be committed on a thread of its own, so the window goes
// on painting and "Abbrechen" stops it: syncs it to the disk (a large program takes a while) and,
// with a key, checks the signature over the version text and the program. Both files are read
// through the descriptors that wrote them, never by name: the program that is committed is the
// program that was checked.
StepEnd ProgramReady(const UpdaterDependencies& dependencies, const std::string& versionText,
                     const HeldTemporary& program, const HeldTemporary& signature)
{
    std::atomic<bool> stop{false};
    StepOptions options;
    options.statusText = dependencies.publicKey.empty() ? savingProgramText : checkingSignatureText;
    const StepEnd end = AwaitWork(
        *dependencies.progress, [&] {
        if (!SyncTemporary(program)) return false;
        return dependencies.publicKey.empty() ||
               CheckSignature(dependencies.publicKey, versionText, program.fd(), signature.fd(), &stop) ==
                   SignatureCheck::valid; }, [&stop] { stop = true; }, options);
    if (dependencies.programCheckedForTesting) dependencies.programCheckedForTesting(program.name());
    return end;
}

// How replacing the game program from one source ended.
enum class Replacement {
    done,          // the new program and "LocVersion.txt" are in place
    notFetched,    // the source could not give a whole, allowed, signed program: another may
    notInstalled,  // the files came but could not be put in place here: no other source helps
    cancelled,     // "Abbrechen" before the program download (a cancel during it fails the check)
};

// Fetches the game program in a new round into a temporary file beside the old one and moves it
// over the old one only when it is complete, not empty and may be installed, and the new
// "LocVersion.txt" can follow it. Unless done, the old program and version are as they were and
// no temporary is left.
Replacement ReplaceGameProgram(Round& round, const std::string& versionText)
{
    const UpdaterDependencies& dependencies = round.dependencies;
    const StepEnd opened = round.source.Open(*dependencies.progress, false);
    if (opened != StepEnd::succeeded) {
        round.source.Close();
        round.cancelled = opened == StepEnd::cancelled;
        return round.cancelled ? Replacement::cancelled : Replacement::notFetched;
    }
    HeldTemporary program = FetchIntoTemporary(round, gameProgramName, gameProgramName,
                                               {-1, static_cast<int64_t>(signedProgramLimit), false});
    HeldTemporary signature;
    // The signature comes in the same round, and so may the installation check fetch more.
    const bool fetched = program && FetchSignature(round, signature);
    const bool allowed = fetched && (!dependencies.mayInstall || dependencies.mayInstall(program.name()));
    round.source.Close();
    struct stat info;
    if (!allowed || ::fstat(program.fd(), &info) != 0 || info.st_size == 0) return Replacement::notFetched;
    switch (ProgramReady(dependencies, versionText, program, signature)) {
    case StepEnd::succeeded: break;
    case StepEnd::cancelled: round.cancelled = true; return Replacement::notFetched;
    case StepEnd::failed: return Replacement::notFetched;
    }
    // Both files or neither: the program goes in place only when the version can follow, and
    // comes back out when it could not after all.
    return CommitWithCompanion(std::move(program), gameProgramName, 0755, localVersionFileName, versionText)
               ? Replacement::done
               : Replacement::notInstalled;
}

// The sources in the order they are tried: the mirrors the launcher was built with, else the
// update server; none when the built-in addresses could not be read (a build meant for mirrors
// never falls back to plain FTP).
std::vector<std::unique_ptr<UpdateSource>> SourcesOf(const UpdaterDependencies& dependencies)
{
    std::vector<std::unique_ptr<UpdateSource>> sources;
    if (dependencies.mirrorsUnreadable) return sources;
    for (const UpdateLocation& location : dependencies.mirrors) sources.push_back(MakeMirrorSource(location));
    if (sources.empty()) sources.push_back(MakeUpdateServerSource(dependencies.host));
    return sources;
}

// Removes what an earlier check, killed half-way, left behind; what a running check holds stays.
void SweepLeftovers()
{
    SweepTemporaries(onlineVersionFileName);
    SweepTemporaries(gameProgramName);
    SweepTemporaries(std::string(gameProgramName) + signatureSuffix);
    SweepTemporaries(localVersionFileName);
}

// The whole check without its box. A source that does not answer, or whose program does not
// come whole and signed, hands over to the next one, which is asked from the start.
UpdateResult CheckForUpdate(UpdaterState& state, const UpdaterDependencies& dependencies)
{
    SweepLeftovers();
    // The installed version first: when "LocVersion.txt" can't be opened there is nothing to
    // compare with, and the server need not be asked.
    int32_t localVersion = 0;
    if (!ReadInstalledVersion(localVersion)) return UpdateResult::silent;
    UpdateResult result = UpdateResult::silent;
    for (const auto& source : SourcesOf(dependencies)) {
        Round round{dependencies, *source};
        std::string versionText;
        if (!FetchVersionText(round, versionText)) {
            if (round.cancelled) return result;
            // A server that can't be trusted is no missing network: the player hears of it.
            if (round.untrusted) result = UpdateResult::failed;
            continue;
        }
        state.remoteVersion = IntegerValue32(versionText);

        // Any difference, higher or lower, is an update: a lower one is the maker's way back.
        if (state.remoteVersion == localVersion) {
            ReplaceFileWhole(localVersionFileName, versionText);
            return UpdateResult::upToDate;
        }
        switch (ReplaceGameProgram(round, versionText)) {
        case Replacement::done: return UpdateResult::replaced;
        case Replacement::cancelled: return result;
        case Replacement::notInstalled: return UpdateResult::failed;
        case Replacement::notFetched:
            result = UpdateResult::failed;
            if (round.cancelled) return result;
            break;
        }
    }
    return result;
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
