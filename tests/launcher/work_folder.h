#pragma once
// Each test runs in a fresh temporary working folder of its own, as the launcher runs in the
// game folder; the files it makes are real files there.
#include "common/codec.h"
#include "common/text_file.h"
#include "tests/support/scrambled_lines.h"
#include "temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class WorkFolder {
public:
    WorkFolder() : previous(std::filesystem::current_path()) { std::filesystem::current_path(folder.path()); }
    ~WorkFolder()
    {
        fileCloseAll();
        std::filesystem::current_path(previous);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

private:
    std::filesystem::path previous;
    TempFolder folder;  // removed after the working folder has moved back
};

inline void PutFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string FileBytes(const std::string& name)
{
    std::stringstream content;
    content << std::ifstream(name, std::ios::binary).rdbuf();
    return content.str();
}

// The plain values of a scrambled file, one per line.
inline std::vector<std::string> PlainLines(const std::string& name)
{
    std::vector<std::string> plain;
    std::istringstream in(FileBytes(name));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        plain.push_back(DecodeText(line, codecKey));
    }
    return plain;
}
