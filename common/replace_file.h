#pragma once
// Replaces files whole: the content goes to a temporary file beside the old one, which is then
// renamed over it, so a crash or a power loss leaves either the old or the new file, never a torn
// one, and two programs saving at once leave one whole version. Names are system file names
// (Windows-1252, backslashes) and go through MapPath.
//
// A temporary is named "." + the file's name + "." + random letters + ".tmp" in the same folder,
// so no reader takes it for the file itself, and it is created exclusively, never through a
// symlink: nothing already at that name is touched.
#include <cstdint>
#include <string>
#include <string_view>

// Writes `content` as the whole new file `name`: exclusive temporary beside it, synced, renamed
// over, folder synced; keeps the old file's mode (0644 less the umask for a new file) and owner
// where allowed. Folder read-only but file writable: written in place. File itself not
// writable: nothing written, 0. 1 on success; on failure the old file is untouched and no
// temporary is left.
int32_t ReplaceFileWhole(std::string_view name, std::string_view content);

// A new empty file beside `name`, created exclusively (O_CREAT|O_EXCL, never through a symlink)
// under a unique name in the same folder; returns its system name (usable with fileCreate,
// ftpDownload, ...) or "" on failure.
std::string CreateTemporaryBeside(std::string_view name);

// Moves the finished temporary over `name`: syncs it, gives it the old file's mode and owner (or
// newFileMode less the umask when `name` does not exist), renames, syncs the folder. On failure
// removes the temporary and leaves `name` untouched. 1 on success.
int32_t CommitTemporary(std::string_view temporaryName, std::string_view name, uint32_t newFileMode);

// Removes a temporary that will not be committed.
void RemoveTemporary(std::string_view temporaryName);
