#include "common/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("krom_text_file_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        path = (dir / "f.txt").string();
    }
    void TearDown() override
    {
        fileCloseAll();
        fs::remove_all(dir);
    }
    void Put(const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Get()
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string path;
};

TEST_F(TextFileTest, LineConvention)
{
    struct Case { std::string bytes; std::vector<std::string> lines; };
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},          // LF CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\0b", 3), {"a", "b"}}, // a zero byte ends the line
        {"\r\n\r\n", {"", ""}},
        {std::string(10000, 'x') + "\ny", {std::string(10000, 'x'), "y"}},
    };
    for (const Case& c : cases) {
        Put(c.bytes);
        ASSERT_EQ(fileOpenRead(3, path), 1);
        std::vector<std::string> lines;
        while (!fileEof(3)) lines.push_back(fileReadLine(3));
        EXPECT_EQ(lines, c.lines) << "fixture of " << c.bytes.size() << " bytes";
        EXPECT_EQ(fileReadLine(3), "") << "reading at the end gives the empty text";
        EXPECT_EQ(fileClose(3), 1);
    }
}

TEST_F(TextFileTest, OpenModes)
{
    struct Case {
        const char* name;
        bool existing;
        int32_t (*open)(int32_t, std::string_view);
        int32_t opened;
        std::string after; // file content after writing "ab" CR LF and closing
    };
    const Case cases[] = {
        {"create empties", true, fileCreate, 1, "ab\r\n"},
        {"create makes", false, fileCreate, 1, "ab\r\n"},
        {"open keeps the longer tail", true, fileOpen, 1, "ab\r\n456789"},
        {"open makes", false, fileOpen, 1, "ab\r\n"},
        {"read-only on a missing file", false, fileOpenRead, 0, ""},
        {"read-only cannot write", true, fileOpenRead, 1, "0123456789"},
    };
    for (const Case& c : cases) {
        fs::remove(path);
        if (c.existing) Put("0123456789");
        EXPECT_EQ(c.open(5, path), c.opened) << c.name;
        fileWriteLine(5, "ab");
        fileClose(5);
        EXPECT_EQ(fs::exists(path) ? Get() : "", c.after) << c.name;
    }
}

TEST_F(TextFileTest, BufferReachesDiskAtCloseAndOthersCanRead)
{
    ASSERT_EQ(fileCreate(1, path), 1);
    fileWrite(1, "no end");
    fileWriteLine(1, "");
    EXPECT_EQ(Get(), "") << "still in the write buffer";
    EXPECT_EQ(fileClose(1), 1);
    EXPECT_EQ(Get(), "no end\r\n");

    ASSERT_EQ(fileCreate(1, path), 1);
    for (int i = 0; i < 1000; ++i) fileWriteLine(1, "0123456789");
    EXPECT_GE(Get().size(), 4096u) << "a full buffer is written out";
    fileClose(1);
    EXPECT_EQ(Get().size(), 12000u);
}

TEST_F(TextFileTest, ReadThenWriteContinuesAtTheLogicalPosition)
{
    Put("one\r\ntwo\r\nthree\r\n");
    ASSERT_EQ(fileOpen(2, path), 1);
    EXPECT_EQ(fileReadLine(2), "one");
    fileWriteLine(2, "TWO");
    EXPECT_EQ(fileReadLine(2), "three");
    fileClose(2);
    EXPECT_EQ(Get(), "one\r\nTWO\r\nthree\r\n");
}

TEST_F(TextFileTest, NumbersAddressFiles)
{
    Put("first\r\n");
    const std::string other = (dir / "g.txt").string();
    std::ofstream(other, std::ios::binary) << "second\r\n";
    ASSERT_EQ(fileOpenRead(7, path), 1);
    ASSERT_EQ(fileCreate(7, other), 1) << "re-use closes the old file first";
    fileWriteLine(7, "new");
    fileClose(7);
    EXPECT_EQ(Get(), "first\r\n");

    // An unknown number does nothing and returns 0.
    EXPECT_EQ(fileReadLine(99), "");
    EXPECT_EQ(fileWriteLine(99, "x"), 0);
    EXPECT_EQ(fileEof(99), 0);
    EXPECT_EQ(fileClose(99), 0);
    // A failed open leaves the number unused.
    EXPECT_EQ(fileOpenRead(8, (dir / "missing").string()), 0);
    EXPECT_EQ(fileEof(8), 0);
    // A folder is not a text file, in any mode.
    fs::create_directories(dir / "folder");
    EXPECT_EQ(fileOpenRead(8, (dir / "folder").string()), 0);
    EXPECT_EQ(fileOpen(8, (dir / "folder").string()), 0);
}
