/*
 * Tests the numbered text-file layer. A file is opened under a small number with fileCreate,
 * fileOpen or fileOpenRead, read line by line, written through a buffer and closed with fileClose,
 * and each call returns 1 or 0. The fixture gives each test a fresh temporary folder and one path,
 * f.txt, whose raw bytes it writes and reads with standard streams, so results are checked outside
 * the layer. TearDown closes every number, so an open file cannot carry into the next test.
 * OpenDescriptors counts entries under /proc/self/fd, which lets tests compare descriptor counts
 * before and after failing opens and closes.
 */
#include "common/text_file.h"
#include "file_size_limit.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Both counts a test compares are taken the same way, so the descriptor the directory listing
// itself holds cancels out.
size_t OpenDescriptors()
{
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}
}

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override { path = (dir / "f.txt").string(); }
    // This runs before the members are destroyed, so pending buffers reach f.txt and descriptors
    // are closed while the temporary folder still exists.
    void TearDown() override { fileCloseAll(); }
    void Put(const std::string& bytes)
    {
        // Writes in binary, so CR and zero bytes reach the file unchanged; the temporary stream is
        // closed at the end of the statement, before the layer opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string Get()
    {
        // Reads through its own stream, so it shows only what the layer has already written to the
        // file, not what is still in its buffer.
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // folder is declared before dir, so it is built first and dir can take its path.
    TempFolder folder;
    fs::path dir = folder.path();
    std::string path;
};

TEST_F(TextFileTest, LineConvention)
{
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR, LF and CR LF each end a line, LF then CR counts as two ends, and a final line end adds
    // no empty line. In the 4095-byte cases the x run fills bytes 0 to 4094, so CR is the last
    // byte of the first 4096-byte chunk and LF is the first byte of the next.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {std::string("a\0b", 3), {"a", "b"}},  // a zero byte ends the line
        {"\r\n\r\n", {"", ""}},
        {std::string(10000, 'x') + "\ny", {std::string(10000, 'x'), "y"}},
        // CR LF split across the 4096-byte read chunk is still one line end.
        {std::string(4095, 'x') + "\r\ny", {std::string(4095, 'x'), "y"}},
        {std::string(4095, 'x') + "\r\n", {std::string(4095, 'x')}},
        {std::string(4095, 'x') + "\r\r\n", {std::string(4095, 'x'), ""}},
        {std::string(4096, 'x') + "\r\nz", {std::string(4096, 'x'), "z"}},
        {std::string(4094, 'x') + "\r\n\r\n", {std::string(4094, 'x'), ""}},
    };
    for (const Case& c : cases) {
        Put(c.bytes);
        ASSERT_EQ(fileOpenRead(3, path), 1);
        std::vector<std::string> lines;
        while (!fileEof(3)) lines.push_back(fileReadLine(3));
        EXPECT_EQ(lines, c.lines) << "fixture of " << c.bytes.size() << " bytes";
        // Reading past the end returns empty text rather than failing.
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
        std::string after;  // file content after writing "ab" CR LF and closing
    };
    // fileOpen overwrites from the start without truncating, so the 4 bytes "ab" CR LF over the
    // 10-byte "0123456789" leave its last six bytes, "456789". fileOpenRead fails on a missing
    // file and ignores writes.
    const Case cases[] = {
        {"create empties", true, fileCreate, 1, "ab\r\n"},
        {"create makes", false, fileCreate, 1, "ab\r\n"},
        {"open keeps the longer tail", true, fileOpen, 1, "ab\r\n456789"},
        {"open makes", false, fileOpen, 1, "ab\r\n"},
        {"read-only on a missing file", false, fileOpenRead, 0, ""},
        {"read-only cannot write", true, fileOpenRead, 1, "0123456789"},
    };
    for (const Case& c : cases) {
        // Clears the file left by the previous case, so the cases with existing false really start
        // without it.
        fs::remove(path);
        if (c.existing) Put("0123456789");
        EXPECT_EQ(c.open(5, path), c.opened) << c.name;
        fileWriteLine(5, "ab");
        fileClose(5);
        // A missing file compares as empty, so the failed read-only open is also checked to have
        // made no file.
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
    // 1000 lines of 10 characters plus CR LF are 12000 bytes. That is far more than one buffer
    // holds, so part of it must reach the file before fileClose.
    for (int i = 0; i < 1000; ++i) fileWriteLine(1, "0123456789");
    EXPECT_GE(Get().size(), 4096u) << "a full buffer is written out";
    fileClose(1);
    EXPECT_EQ(Get().size(), 12000u);
}

TEST_F(TextFileTest, ReadThenWriteContinuesAtTheLogicalPosition)
{
    // After "one" is read, the write lands at the start of "two" even if reading took more of the
    // file into a buffer. "TWO" has the same length, so the following read continues at "three".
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
    // Reopening 7 closes the read-only f.txt, so "new" goes to g.txt and f.txt keeps its content.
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
    // fileEof gives 0 for a number not in use, as it does for 99 above, so the failed open left
    // nothing under 8.
    EXPECT_EQ(fileEof(8), 0);
    // A folder is not a text file, in any mode.
    fs::create_directories(dir / "folder");
    EXPECT_EQ(fileOpenRead(8, (dir / "folder").string()), 0);
    EXPECT_EQ(fileOpen(8, (dir / "folder").string()), 0);
}

TEST_F(TextFileTest, OnlyRegularFilesAreData)
{
    // A FIFO at each data file's name, a device, and symlinks to them open as no file, in every
    // mode, without waiting for a writer (the test has a time limit) and without reading for ever.
    const char* dataFiles[] = {"Data.krm", "DataG.krm", "LocVersion.txt", "OnVersion.txt"};
    // Named pipes at the names the game reads. The descriptor counts around the loop check that
    // refusing them left no descriptor open.
    for (const char* name : dataFiles) ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0) << name;
    fs::create_symlink(dir / "Data.krm", dir / "fifo link");
    fs::create_symlink("/dev/zero", dir / "zero link");
    std::vector<std::string> names = {"/dev/zero", "/dev/null", "/dev/full", (dir / "fifo link").string(),
                                      (dir / "zero link").string()};
    for (const char* name : dataFiles) names.push_back((dir / name).string());
    const size_t before = OpenDescriptors();
    for (const std::string& name : names) {
        EXPECT_EQ(fileOpenRead(4, name), 0) << name;
        EXPECT_EQ(fileOpen(4, name), 0) << name;
        EXPECT_EQ(fileCreate(4, name), 0) << name;
        EXPECT_EQ(fileReadLine(4), "");
    }
    EXPECT_EQ(OpenDescriptors(), before);
    // fileCreate must not have replaced the pipes with regular files.
    for (const char* name : dataFiles) EXPECT_TRUE(fs::is_fifo(dir / name)) << name << " is left as it is";
}

TEST_F(TextFileTest, AFailedSaveIsReportedAndLeaksNoDescriptor)
{
    const size_t before = OpenDescriptors();
    int32_t closed = 0;
    size_t after = 0;
    {
        // A disk that is full after 100 bytes: the buffered line reaches it only at close.
        const FileSizeLimit nearlyFull(100);
        // Twenty rounds, so one descriptor leaked per failed close would show as a difference of
        // 20.
        for (int i = 0; i < 20; ++i) {
            ASSERT_EQ(fileCreate(6, path), 1);
            // 200 bytes plus CR LF are more than the 100-byte limit but still fit in the write
            // buffer, so the write succeeds and the failure surfaces only at fileClose.
            EXPECT_EQ(fileWriteLine(6, std::string(200, 'x')), 1) << "still in the buffer";
            closed += fileClose(6);
        }
        // Counted while the limit is still in force, before nearlyFull is destroyed.
        after = OpenDescriptors();
    }
    EXPECT_EQ(closed, 0) << "every failure reported at close";
    EXPECT_EQ(after, before) << "every descriptor closed";
    EXPECT_EQ(fileEof(6), 0) << "the number is free again";

    // A write that fails when the buffer fills is reported there, and at close.
    int32_t written = 1;
    int32_t closedAfterFull = 1;
    {
        const FileSizeLimit nearlyFull(100);
        ASSERT_EQ(fileCreate(6, path), 1);
        // 500 lines of 12 bytes are 6000 bytes, enough to fill the buffer and force a write past
        // the limit; the loop stops at the first write that returns 0.
        for (int i = 0; i < 500 && written == 1; ++i) written = fileWriteLine(6, "0123456789");
        closedAfterFull = fileClose(6);
    }
    EXPECT_EQ(written, 0);
    EXPECT_EQ(closedAfterFull, 0);
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(TextFileTest, ReusingANumberWritesWhatIsPendingFirst)
{
    const std::string other = (dir / "g.txt").string();
    std::ofstream(other, std::ios::binary) << "other\r\n";
    ASSERT_EQ(fileCreate(3, path), 1);
    fileWriteLine(3, "pending");
    EXPECT_EQ(Get(), "") << "still buffered";
    // Reopening number 3 first writes "pending" CR LF to f.txt, which Get then sees.
    ASSERT_EQ(fileOpenRead(3, other), 1);
    EXPECT_EQ(Get(), "pending\r\n");
    EXPECT_EQ(fileReadLine(3), "other");
    // The same file again under its own number: what was pending is there to read.
    ASSERT_EQ(fileOpen(3, path), 1);
    // "PEND" overwrites the first four bytes of "pending" CR LF while still buffered; reopening
    // writes it out, so the read gives "PENDing".
    fileWrite(3, "PEND");
    ASSERT_EQ(fileOpenRead(3, path), 1);
    EXPECT_EQ(fileReadLine(3), "PENDing");
}
