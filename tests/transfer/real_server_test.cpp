// The client against a real FTP server: Debian's pyftpdlib on a free loopback port, serving
// a prepared folder with the update server's account.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "local_ftp_server.h"
#include "temp_folder.h"
#include "transfer/ftp.h"
#include "transfer/ftp_testing.h"

namespace {

constexpr const char* kRemoteFolder = "HRM9&fycm196517&sz_xt_x496003609&";

class RealServer : public testing::Test {
protected:
    void SetUp() override
    {
        WriteBytes(remote_ / "Version.txt", "12\r\n");
        server_ = std::make_unique<LocalFtpServer>(remote_.path().string());
        ftpUsePortForTesting(server_->port());
    }
    void TearDown() override
    {
        networkStop();
        server_.reset();
        ftpUsePortForTesting(0);
    }
    int32_t Open(int32_t number = 1, const char* password = LocalFtpServer::kPassword)
    {
        return ftpOpen(number, "127.0.0.1", LocalFtpServer::kUser, password);
    }

    TempFolder remote_;
    TempFolder local_;
    std::unique_ptr<LocalFtpServer> server_;
};

TEST_F(RealServer, LoginAcceptedAndRefused)
{
    EXPECT_EQ(networkStart(), 1);
    EXPECT_EQ(Open(1), 1);
    EXPECT_EQ(ftpIsOpen(1), 1);
    EXPECT_EQ(ftpOpen(2, "localhost", LocalFtpServer::kUser, LocalFtpServer::kPassword), 1);
    EXPECT_EQ(ftpIsOpen(2), 1);
    // A refused login under an open number: the old connection is gone too.
    EXPECT_EQ(Open(1, "wrong"), 0);
    EXPECT_EQ(ftpIsOpen(1), 0);
    EXPECT_EQ(ftpIsOpen(2), 1);
    networkStop();
    EXPECT_EQ(ftpIsOpen(2), 0);
}

TEST_F(RealServer, MakeAndChangeDirectories)
{
    WriteBytes(remote_ / "where.txt", "top");
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(ftpMakeDirectory(1, kRemoteFolder), 1);
    EXPECT_TRUE(std::filesystem::is_directory(remote_.path() / kRemoteFolder));
    EXPECT_EQ(ftpMakeDirectory(1, kRemoteFolder), 0);  // exists now
    WriteBytes(remote_ / (std::string(kRemoteFolder) + "/where.txt"), "below");

    // Where the connection stands shows in which where.txt it fetches.
    auto Where = [&] {
        std::string local = local_ / "where.txt";
        std::filesystem::remove(local);
        return ftpDownload(1, "where.txt", local.c_str(), 0) ? ReadBytes(local) : "<failed>";
    };
    EXPECT_EQ(ftpChangeDirectory(1, "missing"), 0);
    EXPECT_EQ(Where(), "top");
    EXPECT_EQ(ftpChangeDirectory(1, kRemoteFolder), 1);
    EXPECT_EQ(Where(), "below");
    EXPECT_EQ(ftpChangeDirectory(1, ".."), 1);  // CDUP
    EXPECT_EQ(Where(), "top");
    EXPECT_EQ(ftpChangeDirectory(1, (std::string(kRemoteFolder) + "/..").c_str()), 1);
    EXPECT_EQ(Where(), "top");
    EXPECT_EQ(ftpIsOpen(1), 1);
}

struct FileCase {
    const char* name;
    size_t size;
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class RealDownload : public RealServer,
                     public testing::WithParamInterface<std::tuple<FileCase, bool>> {};

TEST_P(RealDownload, CopiesTheFileByteForByte)
{
    const auto& [file, background] = GetParam();
    const std::string bytes = PatternBytes(file.size, 7);
    WriteBytes(remote_ / "remote.bin", bytes);
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "local.bin";
    WriteBytes(local, std::string(file.size + 100, 'o'));  // an older, longer file is replaced

    EXPECT_EQ(ftpDownload(1, "remote.bin", local.c_str(), background), 1);
    EXPECT_EQ(ftpAwaitDownload(1), -3);
    std::string copied = ReadBytes(local);
    EXPECT_EQ(copied.size(), bytes.size());
    EXPECT_TRUE(copied == bytes);  // not EXPECT_EQ: a 50 MB difference would flood the log
}

INSTANTIATE_TEST_SUITE_P(
    Files, RealDownload,
    testing::Combine(testing::Values(FileCase{"Empty", 0}, FileCase{"Small", 1234},
                                     FileCase{"Fifty", 50u << 20}),
                     testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<FileCase, bool>>& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "Background" : "Foreground");
    });

TEST_F(RealServer, MissingRemoteFileLeavesNoLocalFile)
{
    ASSERT_EQ(Open(), 1);
    std::string local = local_ / "OnVersion.txt";
    for (int32_t background : {0, 1}) {
        EXPECT_EQ(ftpDownload(1, "missing.txt", local.c_str(), background), background);
        EXPECT_EQ(ftpAwaitDownload(1), -2);
        EXPECT_FALSE(std::filesystem::exists(local));
    }
    // Nor does it touch one that is there.
    WriteBytes(local, "7");
    EXPECT_EQ(ftpDownload(1, "missing.txt", local.c_str(), 0), 0);
    EXPECT_EQ(ReadBytes(local), "7");
    // The connection goes on working.
    EXPECT_EQ(ftpDownload(1, "Version.txt", local.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(local), "12\r\n");
}

// Watched from outside, the status of a background download only moves forward:
// -1, then growing byte counts, then -3.
TEST_F(RealServer, TransferStatusSequence)
{
    const size_t size = 20u << 20;
    WriteBytes(remote_ / "remote.bin", PatternBytes(size, 3));
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(transferStatus(1), 0);
    std::string local = local_ / "local.bin";

    for (int round = 0; round < 2; ++round) {  // a second download starts over at -1
        std::vector<int32_t> seen;
        ASSERT_EQ(ftpDownload(1, "remote.bin", local.c_str(), 1), 1);
        for (;;) {
            int32_t status = transferStatus(1);
            if (seen.empty() || seen.back() != status) seen.push_back(status);
            if (status == -3 || status == -2) break;
            std::this_thread::yield();
        }
        EXPECT_EQ(seen.back(), -3);
        int32_t previous = -1;
        for (size_t i = 0; i + 1 < seen.size(); ++i) {
            EXPECT_GE(seen[i], previous) << "at " << i;
            EXPECT_LE(seen[i], static_cast<int32_t>(size));
            previous = seen[i];
        }
        EXPECT_EQ(ReadBytes(local).size(), size);
    }
}

// The update check as the launcher runs it: log in, make and enter the folder, fetch the
// version in the background, wait for it, close.
TEST_F(RealServer, UpdateCheckSequence)
{
    std::filesystem::create_directory(remote_.path() / kRemoteFolder);
    WriteBytes(remote_ / (std::string(kRemoteFolder) + "/Version.txt"), "13\r\n");
    ASSERT_EQ(Open(), 1);
    EXPECT_EQ(ftpMakeDirectory(1, kRemoteFolder), 0);
    EXPECT_EQ(ftpChangeDirectory(1, kRemoteFolder), 1);
    std::string local = local_ / "OnVersion.txt";
    EXPECT_EQ(ftpDownload(1, "Version.txt", local.c_str(), 1), 1);
    EXPECT_EQ(ftpAwaitDownload(1), -3);
    ftpClose(1);
    EXPECT_EQ(ReadBytes(local), "13\r\n");
}

}  // namespace
