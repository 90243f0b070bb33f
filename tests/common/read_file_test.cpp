/*
 * Tests the whole-file readers, which return a file's bytes or nothing; each test gets a fresh
 * temporary folder and writes named files into it.
 */
#include "common/read_file.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ReadFile : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path dir = folder.path();
    // Writes the bytes in binary and returns the full path for the readers.
    std::string Put(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

}  // namespace

TEST_F(ReadFile, ReadsUpToTheLimitAndNotBeyond)
{
    const std::string path = Put("five", "12345");
    const auto five = ReadWholeFileAtPath(path, 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(std::string(five->begin(), five->end()), "12345");
    // The limit is inclusive: five bytes fit a limit of 5 but not 4, and an empty file fits a
    // limit of 0.
    EXPECT_FALSE(ReadWholeFileAtPath(path, 4));
    const auto empty = ReadWholeFileAtPath(Put("empty", ""), 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST_F(ReadFile, MissingFoldersAndHugeFilesFailCleanly)
{
    EXPECT_FALSE(ReadWholeFileAtPath((dir / "missing").string(), 100));
    // A folder fails like a missing file.
    EXPECT_FALSE(ReadWholeFileAtPath(dir.string(), 100));
    // A sparse file that asks for 8 GiB fails on its size, with nothing read.
    const std::string huge = Put("huge", "");
    fs::resize_file(huge, std::uintmax_t{8} << 30);
    EXPECT_FALSE(ReadWholeFileAtPath(huge, std::size_t{1} << 20));
    // An endless file with no size of its own stops at the limit.
    EXPECT_FALSE(ReadWholeFileAtPath("/dev/zero", std::size_t{1} << 20));
}

TEST_F(ReadFile, SystemNamesAreMapped)
{
    fs::create_directories(dir / "files");
    Put("files/schlie\xC3\x9F"
        "en.bmp",
        "BM");
    // ReadWholeFile finds the file only if it turns the backslash into a slash and the
    // Windows-1252 byte into its UTF-8 form.
    const std::string systemName = (dir / "files").string() + "\\schlie\xDF"
                                                              "en.bmp";
    const auto bytes = ReadWholeFile(systemName, 10);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 2u);
}
