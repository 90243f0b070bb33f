/*
 * Runs WriteMediaFolder into a fresh temporary folder and compares every expected file with the
 * copy the build wrote. It also checks that the generator reports an error when its target folder
 * cannot be created.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "expected_files.h"
#include "generated_files.h"
#include "mediagen/media_set.h"
#include "temp_folder.h"

namespace {

// A second run writes exactly the expected files, byte for byte as the build's run did.
TEST(Generator, WritesTheExpectedFilesWithTheSameBytesOnEveryRun)
{
    const TempFolder folder;
    const auto& again = folder.path();
    std::string error;
    ASSERT_TRUE(WriteMediaFolder(again.string(), error)) << error;
    std::vector<std::string> names(ExpectedSounds());
    for (const ExpectedImage& e : ExpectedImages()) names.push_back(e.name);
    for (const std::string& name : names) {
        const auto bytes = ReadBytes(FileIn(again, name));
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == ReadBytes(FileIn(GeneratedGameFolder(), name))) << name;
    }
    size_t count = 0;
    // Counting the entries of files/ catches any file written beyond the expected ones.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(again / "files")) ++count;
    EXPECT_EQ(count, names.size());
}

TEST(Generator, ReportsAFolderItCannotWrite)
{
    const TempFolder folder;
    const auto& dir = folder.path();
    // A plain file sitting where a folder is needed makes the target path impossible to create.
    std::ofstream(dir / "plain file") << "in the way";
    std::string error;
    EXPECT_FALSE(WriteMediaFolder((dir / "plain file" / "game").string(), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
