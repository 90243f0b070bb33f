#pragma once
// The data files as both programs write them: each plain value scrambled, then CR LF.
#include "common/codec.h"

#include <string>
#include <vector>

inline std::string ScrambledLines(const std::vector<std::string>& plain)
{
    std::string bytes;
    for (const std::string& value : plain) bytes += EncodeText(value, codecKey) + "\r\n";
    return bytes;
}

// The plain values of such a file's bytes, one per CR LF-ended line.
inline std::vector<std::string> DecodedLines(const std::string& content)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = content.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(DecodeText(content.substr(at, end - at), codecKey));
    return lines;
}
