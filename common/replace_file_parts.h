#pragma once
// What the whole-file replace asks of the platform beyond replace_file.h: one implementation
// each in replace_file.cpp (POSIX) and replace_file_windows.cpp. Names are system file names.
// For the files of common/ only.
#include "common/replace_file.h"

#include <string_view>

// What is at a name now; a link of any kind (a symlink, a reparse point) is a link, never what
// it points at.
enum class FileAtName {
    none,
    regular,
    link,
    other
};
FileAtName WhatIsAt(std::string_view name);

// Whether the file at `name` exists and this process may not write it (its mode, attributes or
// owner's word): such a file is never replaced.
bool MayNotWrite(std::string_view name);

// Whether the failure just met (errno or the system's last error) was the folder's or the
// file's refusal, rather than a full disk or a missing file.
bool LastFailureWasRefusal();

// Whether renaming a new file over the existing `name` will be refused although the folder
// takes new files: a folder with the sticky bit lets only the file's and the folder's owner
// replace a file. The rename may still fail for another reason.
bool RenameOverWillBeRefused(std::string_view name);

// Writes `content` over the existing regular file `name` itself, for a folder that allows no
// rename over it; refuses a link at the name, and a file with more than one name. Mode and
// owner stay; a crash meanwhile can leave a torn file.
bool WriteFileInPlace(std::string_view name, std::string_view content);

// A second name for the regular file now at `name` (a hard link under a temporary's name), held
// like a temporary, so the file can be put back with CommitTemporary. Empty where the file
// system or its rules make no such link.
HeldTemporary LinkAside(std::string_view name);

// Removes the file at `name`; true when it is gone.
bool RemoveFile(std::string_view name);
