// What makes a download complete, and what ends it early: the size the server announced, the
// caller's size limit, and a server that sends too slowly or not at all.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "common/open_path.h"
#include "scripted_fixture.h"
#include "transfer/download.h"

namespace {

const std::string kProgram = PatternBytes(200000);
const std::string kCut = kProgram.substr(0, 50000);

std::string Size(size_t size) { return "213 " + std::to_string(size) + "\r\n"; }
std::string Opening(size_t size) { return "150 Opening BINARY mode data connection for KROM (" + std::to_string(size) + " bytes).\r\n"; }
const std::string kOpening = "150 Opening BINARY mode data connection for KROM.\r\n";

struct Announced {
    const char* name;
    std::string sizeReply;
    std::string retrReply;
    std::string sent;  // then the server closes the data connection and says 226
    int32_t status;
};
void PrintTo(const Announced& c, std::ostream* out) { *out << c.name; }

class AnnouncedSizes : public ScriptedFtp, public testing::WithParamInterface<Announced> {};

// A server may close the data connection early and still say 226 (a file still being uploaded,
// a broken server): where it told the size, the download is complete only with every byte.
TEST_P(AnnouncedSizes, DecideWhetherTheFileIsWhole)
{
    const Announced& c = GetParam();
    // clang-format off
    Serve(Join({LoginScript(), UpToRetr(c.retrReply, c.sizeReply),
                {S::AcceptData(), S::SendData(c.sent), S::CloseData(), S::Send("226 Transfer complete\r\n")}}));
    // clang-format on
    ASSERT_EQ(Open(), 1);
    const std::string local = local_ / "KROM";
    EXPECT_EQ(ftpDownload(1, "KROM", local.c_str(), 0), c.status == -3 ? 1 : 0);
    EXPECT_EQ(transferStatus(1), c.status);
    EXPECT_LE(ReadBytes(local).size(), kProgram.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnnouncedSizes,
    testing::Values(
        Announced{"WholeBySize", Size(200000), kOpening, kProgram, -3},
        Announced{"WholeByOpeningReply", kNoSize, Opening(200000), kProgram, -3},
        Announced{"WholeByBoth", Size(200000), Opening(200000), kProgram, -3},
        Announced{"CutBySize", Size(200000), kOpening, kCut, -2},
        Announced{"CutByOpeningReply", kNoSize, Opening(200000), kCut, -2},
        Announced{"EmptyWhereSizeSaysMore", Size(200000), kOpening, "", -2},
        Announced{"LongerThanAnnounced", Size(50000), kOpening, kProgram, -2},
        Announced{"SizesThatDisagree", Size(200000), Opening(199999), kProgram, -2},
        Announced{"SizeReplyWithoutANumber", "213 \r\n", kOpening, kCut, -3},
        Announced{"SizeOfAnotherCode", "250 200000\r\n", kOpening, kCut, -3},
        Announced{"NoSizeKnownTakesWhatCame", kNoSize, kOpening, kCut, -3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnnouncedSize, ReadsTheCommonForms)
{
    EXPECT_EQ(SizeReplyValue("213 12345"), 12345);
    EXPECT_EQ(SizeReplyValue("213 12345  "), 12345);
    EXPECT_EQ(SizeReplyValue("213 99999999999999999999999"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(SizeReplyValue("213 12a"), std::nullopt);
    EXPECT_EQ(SizeReplyValue("213-12"), std::nullopt);
    EXPECT_EQ(SizeReplyValue("550 12"), std::nullopt);
    EXPECT_EQ(AnnouncedSize("150 Opening data connection for KROM (12 bytes)."), 12);
    EXPECT_EQ(AnnouncedSize("150 Opening data connection for a (b) (0 bytes)"), 0);
    EXPECT_EQ(AnnouncedSize("150 Opening data connection for KROM (12 kbytes)"), std::nullopt);
    EXPECT_EQ(AnnouncedSize("150 Opening data connection (bytes)"), std::nullopt);
    EXPECT_EQ(AnnouncedSize("150 ("), std::nullopt);
}

// The caller's limit holds where the bytes arrive: an endless stream stops at it.
class Limited : public ScriptedFtp {
protected:
    // A download of an endless file into a held file with the limit; the bytes that stayed.
    std::string Endless(DownloadTarget target, const std::string& sizeReply, int32_t status)
    {
        Serve(Join({LoginScript(), UpToRetr(kOpening, sizeReply), {S::AcceptData(), S::StreamData()}}));
        EXPECT_EQ(Open(), 1);
        const std::string local = local_ / "held";
        target.file = OpenPath(local, O_RDWR | O_CREAT | O_TRUNC, 0600);
        EXPECT_EQ(ftpDownloadInto(1, "KROM", target, 1), 1);
        EXPECT_EQ(ftpAwaitDownload(1), status);
        ::close(target.file);
        ftpClose(1);
        return ReadBytes(local);
    }
};

TEST_F(Limited, AnEndlessFileFailsAtTheLimit)
{
    EXPECT_LE(Endless({-1, 300000, false}, kNoSize, -2).size(), 300000u);
}

TEST_F(Limited, TheHeadOfAnEndlessFileIsKept)
{
    EXPECT_EQ(Endless({-1, 300000, true}, kNoSize, -3), std::string(300000, ScriptedServer::kStreamByte));
}

TEST_F(Limited, AFileAnnouncedTooLargeIsNotFetched)
{
    Serve(Join({LoginScript(), {S::Receive(), S::Send("200 Type set to I\r\n"), S::Receive(), S::Send(Size(300001))}}));
    ASSERT_EQ(Open(), 1);
    const std::string local = local_ / "held";
    const int file = OpenPath(local, O_RDWR | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(ftpDownloadInto(1, "KROM", {file, 300000, false}, 0), 0);
    ::close(file);
    EXPECT_EQ(CommandsAfterClose(), LoginThen({"TYPE I", "SIZE KROM"}));
}

TEST_F(Limited, NoFileNoDownload)
{
    EXPECT_EQ(ftpDownloadInto(1, "KROM", {-1, 10, false}, 0), 0);
}

// Too slow, or silent: the transfer fails after one time limit without enough bytes, and does
// not then wait a second time limit for a final reply nobody uses.
class SlowServer : public ScriptedFtp {
protected:
    void SetUp() override { ftpUseTimeLimitForTesting(kLimit); }
    static constexpr std::chrono::milliseconds kLimit{1500};
};

TEST_F(SlowServer, ADripFedDownloadEnds)
{
    // A byte every 50 ms: never silent for long, but far below 1 KiB a second.
    Serve(Join({LoginScript(), UpToRetr(kOpening), {S::AcceptData(), S::DripData(50)}}));
    ASSERT_EQ(Open(), 1);
    const std::string local = local_ / "KROM";
    ASSERT_EQ(ftpDownload(1, "KROM", local.c_str(), 1), 1);
    EXPECT_EQ(ftpAwaitDownload(1), -2);
    EXPECT_FALSE(ReadBytes(local).empty()) << "bytes did come";
    EXPECT_EQ(ftpMakeDirectory(1, "probe"), 0) << "the control connection was given up";
}

TEST_F(SlowServer, SilenceAfterTheOpeningEndsWithinOneLimit)
{
    Serve(Join({LoginScript(), UpToRetr(kOpening), {S::AcceptData(), S::Hold()}}));
    ASSERT_EQ(Open(), 1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ftpDownload(1, "KROM", (local_ / "KROM").c_str(), 0), 0);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, kLimit);
    EXPECT_LT(waited, kLimit * 3 / 2) << "it waited a second time for a final reply";
    server_->Release();
}

TEST_F(SlowServer, ASteadyTrickleAboveTheFloorCompletes)
{
    // 2 KiB every 100 ms is 20 KiB a second: slow, but enough.
    Script script = Join({LoginScript(), UpToRetr(kOpening), {S::AcceptData()}});
    for (int piece = 0; piece < 25; ++piece) {
        script.push_back(S::SendData(std::string(2048, 't')));
        script.push_back(S::Pause(100));
    }
    script.push_back(S::CloseData());
    script.push_back(S::Send("226 Done\r\n"));
    Serve(script);
    ASSERT_EQ(Open(), 1);
    const std::string local = local_ / "KROM";
    EXPECT_EQ(ftpDownload(1, "KROM", local.c_str(), 0), 1);
    EXPECT_EQ(ReadBytes(local).size(), 25u * 2048u);
}

}  // namespace
