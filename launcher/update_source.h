#pragma once
// Where the update check fetches its files from: the FTP update server, or one of the mirrors
// the launcher was built with (an FTP folder or an HTTPS address). Each source fetches a named
// file into a file the check holds open, within the limits the check gives, and waits through
// the progress window, whose "Abbrechen" stops it. What the files are and how they are put in
// place is the check's own business.
#include "launcher/await_download.h"
#include "launcher/await_step.h"
#include "launcher/update_locations.h"
#include "launcher/update_progress.h"
#include "transfer/ftp.h"

#include <memory>
#include <string>

class UpdateSource {
public:
    virtual ~UpdateSource() = default;
    // Readies the source for a round of fetches: an FTP source connects, logs in and enters its
    // folder (the update server's folder is made first when `versionRound`, as the version check
    // has always done). Failed when the source can't be reached; cancelled on "Abbrechen".
    virtual StepEnd Open(UpdateProgress& progress, bool versionRound) = 0;
    // Fetches the file `remoteName` into target.file within target's limits; finished only when
    // the file came whole; untrusted when an HTTPS server's certificate did not verify. A
    // cancelled FTP fetch closes its connection.
    virtual DownloadEnd Fetch(const std::string& remoteName, const DownloadTarget& target, UpdateProgress& progress) = 0;
    // Ends the round: an FTP source closes its connection.
    virtual void Close() = 0;
};

// The FTP update server at host (port 21), with the update account and folder.
std::unique_ptr<UpdateSource> MakeUpdateServerSource(const std::string& host);
// Mirrors the launcher was built with: an FTP folder, or an HTTPS address.
std::unique_ptr<UpdateSource> MakeFtpMirrorSource(const UpdateLocation& location);
std::unique_ptr<UpdateSource> MakeHttpsMirrorSource(const UpdateLocation& location);

inline std::unique_ptr<UpdateSource> MakeMirrorSource(const UpdateLocation& location)
{
    return location.kind == UpdateLocation::Kind::ftp ? MakeFtpMirrorSource(location) : MakeHttpsMirrorSource(location);
}
