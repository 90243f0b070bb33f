#include "common/replace_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TEST(ReplaceFile, ReplacesWholeOrLeavesTheOldFile)
{
    const fs::path dir = fs::temp_directory_path() / ("krom_replace_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "DataG.krm").string();
    std::ofstream(path, std::ios::binary) << "old content that is longer";

    EXPECT_EQ(ReplaceFileWhole(path, "new"), 1);
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    EXPECT_EQ(s.str(), "new");
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // A folder that cannot be written: failure reported, old file intact.
    if (::geteuid() != 0) {
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(ReplaceFileWhole(path, "lost?"), 0);
        fs::permissions(dir, fs::perms::owner_all);
        std::stringstream again;
        again << std::ifstream(path, std::ios::binary).rdbuf();
        EXPECT_EQ(again.str(), "new");
    }
    // A path whose folder is missing fails cleanly.
    EXPECT_EQ(ReplaceFileWhole((dir / "no" / "such").string(), "x"), 0);
    fs::remove_all(dir);
}
