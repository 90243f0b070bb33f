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
#include <utility>

// Writes `content` as the whole new file `name`: exclusive temporary beside it, synced, renamed
// over, folder synced; keeps the old file's mode (0644 less the umask for a new file) and owner
// where allowed. Folder read-only but file writable: written in place. File itself not
// writable: nothing written, 0. 1 on success; on failure the old file is untouched and no
// temporary is left.
int32_t ReplaceFileWhole(std::string_view name, std::string_view content);

// A temporary file being written, held by the descriptor that created it. The descriptor holds
// an advisory lock on the file for as long as it is open, so a sweep of leftovers never takes a
// temporary someone is writing. Written through the descriptor, never opened again by name, so
// nothing put at the name meanwhile (a symlink) is ever followed. Removed when it goes without
// having been committed.
class HeldTemporary {
public:
    HeldTemporary() = default;
    HeldTemporary(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
    HeldTemporary(HeldTemporary&& other) noexcept { *this = std::move(other); }
    HeldTemporary& operator=(HeldTemporary&& other) noexcept
    {
        if (this != &other) {
            Remove();
            name_ = std::move(other.name_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~HeldTemporary() { Remove(); }

    explicit operator bool() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }  // its system name
    int fd() const { return fd_; }                     // write here; the file's offset is its own
    // Removes the file and lets go of it; nothing happens when there is none.
    void Remove();
    // Lets go of the descriptor without removing the file, for the commit.
    int Release() { return std::exchange(fd_, -1); }

private:
    std::string name_;
    int fd_ = -1;
};

// A new empty file beside `name`, created exclusively (O_CREAT|O_EXCL, never through a symlink)
// under a unique name in the same folder, mode 0600 and locked; empty on failure.
HeldTemporary CreateTemporaryBeside(std::string_view name);

// The whole new content of `name` in a temporary, synced, to be committed later; empty, with
// nothing left, when `name` exists but may not be written or the temporary can't be written.
HeldTemporary PrepareReplacement(std::string_view name, std::string_view content);

// Moves the finished temporary over `name`: syncs it, gives it the old file's mode and owner (or
// newFileMode less the umask when `name` does not exist), renames, syncs the folder. A link at
// `name` is refused. On failure removes the temporary and leaves `name` untouched. 1 on
// success. The temporary is gone after.
int32_t CommitTemporary(HeldTemporary temporary, std::string_view name, uint32_t newFileMode);

// How a new content will reach its file: a temporary renamed over it, the file itself written
// (a folder that takes no new file, or no rename over this one, as a shared folder with the
// sticky bit), or not at all (a file the process may not write, a full disk).
enum class ReplaceRoute {
    none,
    rename,
    inPlace
};
struct PlannedReplacement {
    ReplaceRoute route = ReplaceRoute::none;
    HeldTemporary temporary;  // the new content, synced, for ReplaceRoute::rename
};
// Prepares the replace of `name` by `content` without changing it yet; a link at `name` gets no
// route.
PlannedReplacement PlanReplacement(std::string_view name, std::string_view content);
// Carries a plan out: 1 when `name` now holds `content`, else 0 with the old file untouched (but
// for a write in place that failed half-way, which the folder left as the only way).
int32_t CarryOut(PlannedReplacement plan, std::string_view name, std::string_view content);

// Puts the finished temporary `file` over `name` and `companionContent` as the whole new
// `companionName`, both or neither: the companion's way to its place is planned before `file`
// is committed, and when it fails all the same, the old file is put back (or the new one
// removed where there was none). 1 when both are in place; 0 when both are as they were.
int32_t CommitWithCompanion(HeldTemporary file, std::string_view name, uint32_t newFileMode,
                            std::string_view companionName, std::string_view companionContent);

// Syncs what was written to the temporary to the disk, so its commit has little left to wait
// for: a large file is synced where waiting does not stop the window.
bool SyncTemporary(const HeldTemporary& temporary);

// Removes what temporaries of `name` a killed writer left behind: files of the temporaries'
// names that no writer holds. A temporary held by a running writer stays.
void SweepTemporaries(std::string_view name);
