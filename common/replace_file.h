#pragma once
// Replaces a file whole: the content goes to a temporary file beside it, which is then renamed
// over the old one, so a crash leaves either the old or the new file, never a torn one.
#include <cstdint>
#include <string_view>

// name is a system file name (see MapPath). 1 on success; on failure the old file is untouched.
int32_t ReplaceFileWhole(std::string_view name, std::string_view content);
