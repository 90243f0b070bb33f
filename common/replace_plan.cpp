// Whole-file replaces planned before they are carried out, so that a caller replacing two files
// together knows before the first whether the second can follow. Platform-free: the platform's
// part is in replace_file_parts.h.
#include "common/replace_file.h"
#include "common/replace_file_parts.h"

#include "common/cp1252.h"
#include "common/open_path.h"
#include "common/read_file.h"
#include "common/stored_files.h"
#include "common/write_all.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>

PlannedReplacement PlanReplacement(std::string_view name, std::string_view content)
{
    const FileAtName old = WhatIsAt(name);
    // A link at the name is never replaced, nor written through.
    if (old == FileAtName::link || MayNotWrite(name)) return {};
    HeldTemporary temporary = PrepareReplacement(name, content);
    const bool refused = !temporary ? LastFailureWasRefusal() : RenameOverWillBeRefused(name);
    if (temporary && !refused) return {ReplaceRoute::rename, std::move(temporary)};
    // A folder that takes no new file, or no rename over this one, may still let the file itself
    // be written; a full disk never sends the content over the old file.
    if (refused && old == FileAtName::regular) return {ReplaceRoute::inPlace, {}};
    return {};
}

int32_t CarryOut(PlannedReplacement plan, std::string_view name, std::string_view content)
{
    switch (plan.route) {
    case ReplaceRoute::none: return 0;
    case ReplaceRoute::inPlace: return WriteFileInPlace(name, content) ? 1 : 0;
    case ReplaceRoute::rename: break;
    }
    if (CommitTemporary(std::move(plan.temporary), name, 0644)) return 1;
    // The folder refused after all (a rule the plan could not see): the file itself may be written.
    const bool refused = LastFailureWasRefusal();
    return refused && WhatIsAt(name) == FileAtName::regular && WriteFileInPlace(name, content) ? 1 : 0;
}

int32_t ReplaceFileWhole(std::string_view name, std::string_view content)
{
    const int32_t written = CarryOut(PlanReplacement(name, content), name, content);
    if (written != 0) StoredFileWritten(MapPath(name));
    return written;
}

namespace {
// The file now at `name`, kept aside under a temporary's name and held, to be put back with
// CommitTemporary: a second name for it where the file system has them, else a synced copy.
HeldTemporary KeepAside(std::string_view name)
{
    if (HeldTemporary link = LinkAside(name)) return link;
    const int source = OpenRegularFile(MapPath(name), O_RDONLY);
    if (source < 0) return {};
    HeldTemporary copy = CreateTemporaryBeside(name);
    const bool copied = copy &&
                        ReadPiecesFromStart(source, SIZE_MAX, [&copy](const uint8_t* piece, std::size_t size) {
                            return WriteAll(copy.fd(), reinterpret_cast<const char*>(piece), size);
                        }) &&
                        SyncTemporary(copy);
    ::close(source);
    return copied ? std::move(copy) : HeldTemporary();
}
}  // namespace

int32_t CommitWithCompanion(HeldTemporary file, std::string_view name, uint32_t newFileMode,
                            std::string_view companionName, std::string_view companionContent)
{
    PlannedReplacement companion = PlanReplacement(companionName, companionContent);
    if (!file || companion.route == ReplaceRoute::none) return 0;
    // The old file is kept until the companion is in place, to be put back when it can't be;
    // a link at its name is neither kept nor replaced.
    const FileAtName oldFile = WhatIsAt(name);
    if (oldFile == FileAtName::link) return 0;
    const bool hadOld = oldFile != FileAtName::none;
    HeldTemporary old = hadOld ? KeepAside(name) : HeldTemporary();
    if (hadOld && !old) return 0;
    if (!CommitTemporary(std::move(file), name, newFileMode)) return 0;
    if (CarryOut(std::move(companion), companionName, companionContent)) return 1;
    if (hadOld)
        CommitTemporary(std::move(old), name, newFileMode);
    else
        RemoveFile(name);
    return 0;
}
