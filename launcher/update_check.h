#pragma once
// The update check behind the main layout's updates button, as plain code: fetch the server's
// "Version.txt", compare it with "LocVersion.txt", and when they differ fetch the game program
// and put it in place of the old one. Boxes and the progress window come in through
// interfaces, so tests run the whole sequence against a real server without a window.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/update_locations.h"

class MessageBoxes;
class UpdateProgress;

inline constexpr int32_t updateConnection = 1;
inline constexpr const char* updateAccount = "quillmarsh-games";
inline constexpr const char* updatePassword = "pldmqo283";
inline constexpr const char* updateFolder = "HRM9&fycm196517&sz_xt_x496003609&";
inline constexpr const char* remoteVersionFileName = "Version.txt";
inline constexpr const char* onlineVersionFileName = "OnVersion.txt";

inline constexpr const char* updaterCaption = "KRM Updater";
inline constexpr const char* noUpdateText = "Keine Updates verf\xFCgbar";  // Windows-1252
inline constexpr const char* updateDoneText = "Update erfolgreich!";
inline constexpr const char* updateFailedText = "Update fehlgeschlagen!";
// The progress window's status lines while the check waits for the server.
inline constexpr const char* connectingText = "Verbinde mit dem Update-Server...";
inline constexpr const char* openingFolderText = "\xD6"
                                                 "ffne den Update-Ordner...";  // Windows-1252
inline constexpr const char* checkingSignatureText = "Pr\xFC"
                                                     "fe die Signatur des Updates...";  // Windows-1252
inline constexpr const char* savingProgramText = "Speichere das Update...";

// What the updater keeps from one check to the next within a run.
struct UpdaterState {
    int32_t remoteVersion = 0;
};

// Decides whether a downloaded game program may be installed. It is called while the source's
// round is still open (an FTP connection in the remote folder, so it may fetch more from there),
// with the system name of the downloaded temporary file.
using InstallCheck = std::function<bool(std::string_view downloadedFile)>;

struct UpdaterDependencies {
    std::string host;  // the update server, port 21, when there are no mirrors
    // Where updates come from when the launcher was built with addresses (KROM_UPDATE_URL), in
    // the order they are tried: "Version.txt" from the first that gives it, the program and its
    // signature from the same one; when one of those fails there, the next is asked from the
    // start. A mirror needs no trust when there is a public key.
    std::vector<UpdateLocation> mirrors;
    // The built-in addresses could not be read: no source is asked, neither a mirror nor the
    // update server, and the check ends as when no server can be reached.
    bool mirrorsUnreadable = false;
    MessageBoxes* boxes = nullptr;
    UpdateProgress* progress = nullptr;
    InstallCheck mayInstall;  // empty: every complete download may be installed
    // Ed25519 public key text (see update_signature.h) the game program must be signed with:
    // its signature file (the program's name and ".sig") is fetched from the same remote
    // folder and must verify over the whole download. Empty: the program is installed unsigned.
    std::string publicKey;
    // For tests: called with the system name of the downloaded program's temporary once it was
    // synced and checked, before anything is committed.
    std::function<void(const std::string& programTemporary)> programCheckedForTesting;
};

enum class UpdateResult {
    silent,    // no connection, no version, a version that could not be read, or "Abbrechen"
               // before the program download: no box, and nothing changed but "OnVersion.txt"
               // when the version had arrived
    upToDate,  // "Keine Updates verfügbar"; "LocVersion.txt" holds the server's version text
    replaced,  // the game program was replaced: "Update erfolgreich!"
    failed,    // "Update fehlgeschlagen!": the old program is as it was; also when an HTTPS
               // source's certificate did not verify
};

// Runs one check in the current working folder (FTP on connection 1) and shows its one box, if any.
// Every wait for the server goes through the progress window, which shows when a step lasts
// and whose "Abbrechen" ends the check promptly.
UpdateResult RunUpdateCheck(UpdaterState& state, const UpdaterDependencies& dependencies);
