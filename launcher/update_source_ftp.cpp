// The FTP sources: the update server with its account and folder, and ftp:// mirrors. Every
// step runs on the update connection, on a thread of its own, through the progress window.
#include "launcher/update_check.h"
#include "launcher/update_source.h"

namespace {

class FtpSource : public UpdateSource {
public:
    FtpSource(std::string host, uint16_t port, std::string user, std::string password,
              std::vector<std::string> folders, bool makesFolder)
        : host_(std::move(host)), port_(port), user_(std::move(user)), password_(std::move(password)),
          folders_(std::move(folders)), makesFolder_(makesFolder)
    {
    }

    StepEnd Open(UpdateProgress& progress, bool versionRound) override
    {
        StepOptions options;
        options.statusText = connectingText;
        // Connecting and logging in may take the client's whole time limit when the server is
        // slow or silent: the screen goes on painting, and "Abbrechen" stops it.
        const StepEnd login = AwaitStep(
            updateConnection, progress, [this] {
                return port_ == 0 ? ftpOpen(updateConnection, host_.c_str(), user_.c_str(), password_.c_str())
                                  : ftpOpenAt(updateConnection, host_.c_str(), port_, user_.c_str(), password_.c_str());
            },
            options);
        if (login != StepEnd::succeeded) return login;
        // Making the folder fails when it exists, and entering it when it can't: the download
        // then fails. Only "Abbrechen" ends the round here.
        options.statusText = openingFolderText;
        if (makesFolder_ && versionRound &&
            AwaitStep(
                updateConnection, progress, [this] { return ftpMakeDirectory(updateConnection, folders_[0].c_str()); },
                options) == StepEnd::cancelled)
            return StepEnd::cancelled;
        for (const std::string& folder : folders_)
            if (AwaitStep(
                    updateConnection, progress, [&folder] { return ftpChangeDirectory(updateConnection, folder.c_str()); },
                    options) == StepEnd::cancelled)
                return StepEnd::cancelled;
        return StepEnd::succeeded;
    }

    DownloadEnd Fetch(const std::string& remoteName, const DownloadTarget& target, UpdateProgress& progress) override
    {
        if (!ftpDownloadInto(updateConnection, remoteName.c_str(), target, 1)) return DownloadEnd::failed;
        AwaitOptions options;
        options.fileName = remoteName;
        return AwaitDownload(updateConnection, progress, options);
    }

    void Close() override { ftpClose(updateConnection); }

private:
    std::string host_;
    uint16_t port_;  // 0: the update server's port (21)
    std::string user_;
    std::string password_;
    std::vector<std::string> folders_;
    bool makesFolder_;
};

}  // namespace

std::unique_ptr<UpdateSource> MakeUpdateServerSource(const std::string& host)
{
    return std::make_unique<FtpSource>(host, 0, updateAccount, updatePassword, std::vector<std::string>{updateFolder},
                                       true);
}

std::unique_ptr<UpdateSource> MakeFtpMirrorSource(const UpdateLocation& location)
{
    return std::make_unique<FtpSource>(location.host, location.port, location.user, location.password,
                                       location.folders, false);
}
