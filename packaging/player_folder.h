#pragma once
// The player's own game folder. The package keeps its programs read-only under /usr, but the
// game keeps its record and settings in its working folder and the updater replaces the game
// program there. So each player gets a folder of their own ($XDG_DATA_HOME/krom) holding a copy
// of the game program, the version of that copy ("LocVersion.txt") and the package's media.
#include <filesystem>
#include <string>

// Where a package put its parts.
struct PackageParts {
    std::filesystem::path programDir;  // KROM, launcher and "version", the package's version number
    std::filesystem::path mediaDir;    // files/
};

// The parts of the package whose krom command is `command`: /usr/games/krom has its programs in
// /usr/lib/games/krom and its media in /usr/share/games/krom/files, wherever /usr is.
PackageParts PackagePartsBeside(const std::filesystem::path& command);

// $XDG_DATA_HOME/krom when that is an absolute path (the base directory rules ignore any other),
// else HOME/.local/share/krom; empty when there is no absolute HOME either. Null means unset.
std::filesystem::path PlayerFolderPath(const char* xdgDataHome, const char* home);

struct PreparedFolder {
    bool ok = false;
    bool programCopied = false;  // the package's game program became the player's copy
    std::string error;           // why not, for the player
};

// Makes `folder` (with its parents) when missing and makes it the working folder. The package's
// game program is copied in when the player has none that runs or when the player's copy is
// older than the package's; a newer copy the updater brought is kept. "LocVersion.txt" then
// names the copied version, written only after the program is in place, so it never names a
// version the program hasn't reached. "files" becomes a link to the package's media unless the
// player put a folder of their own there. Nothing is replaced but whole: a killed run leaves the
// old or the new file.
PreparedFolder PreparePlayerFolder(const std::filesystem::path& folder, const PackageParts& parts);
