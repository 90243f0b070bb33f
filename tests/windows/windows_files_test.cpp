// Files on Windows: every byte as written (no text-mode translation), the system's
// Windows-1252 names as the UTF-16 names Windows stores, and the whole-file replace over an
// existing file. Runs under wine.
#include "common/cp1252.h"
#include "common/open_path.h"
#include "common/read_file.h"
#include "common/replace_file.h"
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// A fresh working folder for each test, so system names are relative as in the game folder.
class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = fs::current_path();
        dir_ = fs::temp_directory_path() / ("krom-windows-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "files");
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fileCloseAll();
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        for (const auto& entry : fs::recursive_directory_iterator(dir_, ignored))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(dir_, ignored);
    }

    static std::string Bytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Names in the folder, temporaries included.
    std::vector<std::wstring> Names() const
    {
        std::vector<std::wstring> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().wstring());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path previous_;
};

// Bytes that text mode would change: CR LF, a lone LF, a lone CR, Ctrl-Z (end of file for a
// text-mode read) and a zero byte.
const std::string kAwkwardBytes("a\r\nb\nc\rd\x1A"
                                "e\0f\r\n",
                                14);

TEST_F(WindowsFiles, TextFilesWriteAndReadEveryByteAsItIs)
{
    ASSERT_EQ(fileCreate(1, "Data.krm"), 1);
    ASSERT_EQ(fileWriteLine(1, "x"), 1);
    ASSERT_EQ(fileWrite(1, kAwkwardBytes), 1);
    ASSERT_EQ(fileClose(1), 1);
    EXPECT_EQ(Bytes(dir_ / "Data.krm"), "x\r\n" + kAwkwardBytes);

    ASSERT_EQ(fileOpenRead(2, "Data.krm"), 1);
    const std::vector<std::string> expected = {"x", "a", "b", "c", "d\x1A"
                                                                   "e",
                                               "f"};
    for (const std::string& line : expected) EXPECT_EQ(fileReadLine(2), line);
    EXPECT_EQ(fileEof(2), 1);
}

TEST_F(WindowsFiles, WholeFileReadsAndDescriptorsAreBinary)
{
    Put(dir_ / "files" / "back.bmp", kAwkwardBytes);
    const auto bytes = ReadWholeFile("files\\back.bmp", 1024);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), kAwkwardBytes);

    // A download is written through OpenPath.
    const int fd = OpenPath((dir_ / "KROM.exe").string(), O_RDWR | O_CREAT | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(_write(fd, kAwkwardBytes.data(), static_cast<unsigned>(kAwkwardBytes.size())),
              static_cast<int>(kAwkwardBytes.size()));
    ASSERT_EQ(_close(fd), 0);
    EXPECT_EQ(Bytes(dir_ / "KROM.exe"), kAwkwardBytes);
}

TEST_F(WindowsFiles, SystemNamesBecomeTheirUnicodeNames)
{
    // Windows-1252 bytes: sharp s, a-umlaut, the euro sign (0x80) and a trademark sign (0x99).
    struct Case {
        const char* systemName;
        const wchar_t* windowsName;
    };
    const Case cases[] = {
        {"files\\schlie\xDF"
         "en.bmp",
         L"files\\schlie\u00DFen.bmp"},
        {"\xC4rger \x80\x99.krm", L"\u00C4rger \u20AC\u2122.krm"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(fileCreate(1, c.systemName), 1) << c.systemName;
        ASSERT_EQ(fileWriteLine(1, "inhalt"), 1);
        ASSERT_EQ(fileClose(1), 1);
        EXPECT_EQ(Bytes(dir_ / c.windowsName), "inhalt\r\n") << c.systemName;

        // And back: what Windows holds under the Unicode name opens by the system name.
        Put(dir_ / c.windowsName, "neu\r\n");
        ASSERT_EQ(fileOpenRead(2, c.systemName), 1);
        EXPECT_EQ(fileReadLine(2), "neu");
        fileClose(2);
        const auto whole = ReadWholeFile(c.systemName, 64);
        ASSERT_TRUE(whole);
        EXPECT_EQ(std::string(whole->begin(), whole->end()), "neu\r\n");
    }
}

TEST_F(WindowsFiles, FoldersAndDevicesAreNoFiles)
{
    fs::create_directory(dir_ / "Data.krm");
    for (const char* name : {"Data.krm", "NUL", "CON"}) {
        EXPECT_EQ(fileOpenRead(1, name), 0) << name;
        EXPECT_EQ(fileOpen(1, name), 0) << name;
    }
    EXPECT_FALSE(ReadWholeFile("Data.krm", 1024));
}

TEST_F(WindowsFiles, ReplaceGoesOverTheOldFileAndKeepsItsAttributes)
{
    Put(dir_ / "DataG.krm", "old\r\n");
    SetFileAttributesW((dir_ / "DataG.krm").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_EQ(ReplaceFileWhole("DataG.krm", "new\r\n\x1A"), 1);
    EXPECT_EQ(Bytes(dir_ / "DataG.krm"), "new\r\n\x1A");
    EXPECT_NE(GetFileAttributesW((dir_ / "DataG.krm").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"DataG.krm", L"files"}));

    // A new file, by a Unicode name.
    ASSERT_EQ(ReplaceFileWhole("files\\\xC4rger.krm", "eins"), 1);
    EXPECT_EQ(Bytes(dir_ / L"files\\\u00C4rger.krm"), "eins");
}

TEST_F(WindowsFiles, ReadOnlyFilesAndFoldersAreLeftAlone)
{
    Put(dir_ / "DataG.krm", "old\r\n");
    SetFileAttributesW((dir_ / "DataG.krm").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ReplaceFileWhole("DataG.krm", "new\r\n"), 0);
    EXPECT_EQ(Bytes(dir_ / "DataG.krm"), "old\r\n");
    fs::create_directory(dir_ / "Data.krm");
    EXPECT_EQ(ReplaceFileWhole("Data.krm", "new\r\n"), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "Data.krm"));
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"Data.krm", L"DataG.krm", L"files"}));
}

// Another program holding the old file open without letting it be deleted (as Windows programs
// often do) may make the move fail: then the old file stays whole and no temporary is left.
TEST_F(WindowsFiles, AFileHeldOpenIsReplacedWholeOrLeftWhole)
{
    Put(dir_ / "DataG.krm", "old\r\n");
    HANDLE held = CreateFileW((dir_ / "DataG.krm").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const int32_t result = ReplaceFileWhole("DataG.krm", "new\r\n");
    CloseHandle(held);
    EXPECT_EQ(Bytes(dir_ / "DataG.krm"), result == 1 ? "new\r\n" : "old\r\n");
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"DataG.krm", L"files"}));
}

TEST_F(WindowsFiles, ADownloadedProgramIsCommittedOverTheOldOne)
{
    Put(dir_ / "KROM.exe", "MZ old program");
    HeldTemporary temporary = CreateTemporaryBeside("KROM.exe");
    ASSERT_TRUE(temporary);
    EXPECT_EQ(temporary.name().rfind(".KROM.exe.", 0), 0u) << temporary.name();
    // Written through its descriptor, as a download is: every byte as it came.
    const std::string program = "MZ\r\nnew\x1A program";
    ASSERT_EQ(_write(temporary.fd(), program.data(), static_cast<unsigned>(program.size())),
              static_cast<int>(program.size()));
    ASSERT_EQ(CommitTemporary(std::move(temporary), "KROM.exe", 0755), 1);
    EXPECT_EQ(Bytes(dir_ / "KROM.exe"), program);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"KROM.exe", L"files"}));

    // A temporary dropped before its commit leaves nothing, and the program as it is.
    HeldTemporary dropped = CreateTemporaryBeside("KROM.exe");
    ASSERT_TRUE(dropped);
    ASSERT_EQ(_write(dropped.fd(), "MZ cut", 6), 6);
    dropped.Remove();
    EXPECT_EQ(CommitTemporary(std::move(dropped), "KROM.exe", 0755), 0);
    EXPECT_EQ(Bytes(dir_ / "KROM.exe"), program);
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"KROM.exe", L"files"}));
}

// A link at a file's name (a reparse point: here a symbolic link) is neither replaced nor
// written through, by the whole-file replace, a download's commit or a program with its version
// file: each refuses, and the file the link points at keeps its bytes.
TEST_F(WindowsFiles, ALinkAtTheNameIsNeverReplacedNorFollowed)
{
    Put(dir_ / "players_file", "the player's own");
    Put(dir_ / "KROM.exe", "MZ old program");
    // Wine's CreateSymbolicLinkW makes nothing and says it did: the link must be there to be seen.
    const DWORD made = CreateSymbolicLinkW(L"LocVersion.txt", (dir_ / "players_file").wstring().c_str(),
                                           SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)
                           ? GetFileAttributesW(L"LocVersion.txt")
                           : INVALID_FILE_ATTRIBUTES;
    if (made == INVALID_FILE_ATTRIBUTES || (made & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        GTEST_SKIP() << "this system makes no symbolic link here";
    EXPECT_EQ(ReplaceFileWhole("LocVersion.txt", "6"), 0);
    HeldTemporary download = CreateTemporaryBeside("LocVersion.txt");
    ASSERT_TRUE(download);
    ASSERT_EQ(_write(download.fd(), "6", 1), 1);
    EXPECT_EQ(CommitTemporary(std::move(download), "LocVersion.txt", 0644), 0);
    HeldTemporary program = CreateTemporaryBeside("KROM.exe");
    ASSERT_TRUE(program);
    ASSERT_EQ(_write(program.fd(), "MZ new", 6), 6);
    EXPECT_EQ(CommitWithCompanion(std::move(program), "KROM.exe", 0755, "LocVersion.txt", "6"), 0);
    EXPECT_EQ(Bytes(dir_ / "players_file"), "the player's own");
    EXPECT_EQ(Bytes(dir_ / "KROM.exe"), "MZ old program");
    EXPECT_NE(GetFileAttributesW(L"LocVersion.txt") & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "still the link";
    EXPECT_EQ(Names(), std::vector<std::wstring>({L"KROM.exe", L"LocVersion.txt", L"files", L"players_file"}));
}

TEST_F(WindowsFiles, TheSweepTakesLeftoversAndLeavesARunningWritersTemporary)
{
    Put(dir_ / ".KROM.exe.0123456789ab.tmp", "left by a killed writer");
    Put(dir_ / ".KROM.exe.notours.tmp", "not the writer's pattern");
    HeldTemporary running = CreateTemporaryBeside("KROM.exe");
    ASSERT_TRUE(running);
    const std::string runningName = running.name();
    SweepTemporaries("KROM.exe");
    const auto names = Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), L".KROM.exe.0123456789ab.tmp"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), L".KROM.exe.notours.tmp"), 1);
    EXPECT_TRUE(fs::exists(dir_ / runningName));
    ASSERT_EQ(_write(running.fd(), "MZ", 2), 2);
    EXPECT_EQ(CommitTemporary(std::move(running), "KROM.exe", 0755), 1);
    EXPECT_EQ(Bytes(dir_ / "KROM.exe"), "MZ");
}

}  // namespace
