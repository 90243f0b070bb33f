#include "packaging/player_folder.h"

#include "common/number.h"
#include "common/read_file.h"
#include "common/replace_file.h"
#include "common/write_all.h"
#include "launcher/game_program.h"
#include "launcher/record_panel.h"
#include "launcher/update_signature.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* packageVersionFileName = "version";
constexpr const char* mediaLinkName = "files";

std::string SystemError(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}

// The package's version: the first line of its version file, by the number rule; 0 when missing.
int32_t PackageVersion(const PackageParts& parts)
{
    const auto bytes = ReadWholeFileAtPath((parts.programDir / packageVersionFileName).string(), 4096);
    if (!bytes) return 0;
    const std::string text(bytes->begin(), bytes->end());
    return IntegerValue32(text.substr(0, text.find_first_of("\r\n")));
}

bool PlayerHasProgram()
{
    struct stat info;
    return ::stat(gameProgramName, &info) == 0 && S_ISREG(info.st_mode) && ::access(gameProgramName, X_OK) == 0;
}

bool CopyProgram(const PackageParts& parts, std::string& error)
{
    const fs::path source = parts.programDir / gameProgramName;
    const auto bytes = ReadWholeFileAtPath(source.string(), signedProgramLimit);
    if (!bytes || bytes->empty()) {
        error = "cannot read the game program " + source.string() + "; reinstall the package";
        return false;
    }
    HeldTemporary temporary = CreateTemporaryBeside(gameProgramName);
    const bool written =
        temporary && WriteAll(temporary.fd(), reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!written || !CommitTemporary(std::move(temporary), gameProgramName, 0755)) {
        error = SystemError("cannot write the game program into " + fs::current_path().string(), errno);
        return false;
    }
    // The new copy takes the old file's mode; an old copy that could not run must not pass that on.
    if (::access(gameProgramName, X_OK) != 0 && ::chmod(gameProgramName, 0755) != 0) {
        error = SystemError("cannot make the game program executable", errno);
        return false;
    }
    return true;
}

// Points "files" at the package's media: made when missing, moved when it points elsewhere (an
// earlier place of the package), left alone when the player keeps a folder or file there.
bool LinkMedia(const PackageParts& parts, std::string& error)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(mediaLinkName, ec);
    if (fs::exists(status) && !fs::is_symlink(status)) return true;
    if (fs::is_symlink(status) && fs::read_symlink(mediaLinkName, ec) == parts.mediaDir && !ec) return true;
    // A new link under a name of its own, renamed over the old one: never a moment without it.
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string temporary = std::string(".") + mediaLinkName + "." + std::to_string(random()) + ".tmp";
        if (::symlink(parts.mediaDir.c_str(), temporary.c_str()) != 0) {
            if (errno == EEXIST) continue;
            break;
        }
        if (::rename(temporary.c_str(), mediaLinkName) == 0) return true;
        const int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        break;
    }
    error = SystemError("cannot link the game's media into " + fs::current_path().string(), errno);
    return false;
}

}  // namespace

PackageParts PackagePartsBeside(const fs::path& command)
{
    const fs::path usr = command.parent_path().parent_path();
    return {(usr / "lib/games/krom").lexically_normal(), (usr / "share/games/krom/files").lexically_normal()};
}

fs::path PlayerFolderPath(const char* xdgDataHome, const char* home)
{
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "krom";
    if (home && fs::path(home).is_absolute()) return fs::path(home) / ".local/share/krom";
    return {};
}

PreparedFolder PreparePlayerFolder(const fs::path& folder, const PackageParts& parts)
{
    PreparedFolder result;
    const int32_t packageVersion = PackageVersion(parts);
    if (packageVersion <= 0) {
        result.error = "the package's " + (parts.programDir / packageVersionFileName).string() +
                       " holds no version; reinstall the package";
        return result;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.error = "cannot make the game folder " + folder.string() + ": " + ec.message();
        return result;
    }
    fs::current_path(folder, ec);
    if (ec) {
        result.error = "cannot enter the game folder " + folder.string() + ": " + ec.message();
        return result;
    }

    // The version the player's copy has, read as the launcher reads it.
    int32_t playerVersion = 0;
    const bool hasProgram = PlayerHasProgram();
    ReadInstalledVersion(playerVersion);
    // What a killed start or a killed update left of a program copy nobody writes any more.
    SweepTemporaries(gameProgramName);
    if (!hasProgram || playerVersion < packageVersion) {
        if (!CopyProgram(parts, result.error)) return result;
        result.programCopied = true;
        if (!ReplaceFileWhole(localVersionFileName, IntegerText(packageVersion))) {
            result.error = SystemError("cannot write " + (folder / localVersionFileName).string(), errno);
            return result;
        }
    }
    if (!LinkMedia(parts, result.error)) return result;
    result.ok = true;
    return result;
}
