// The player's folder as the krom command prepares it, against a package laid out in a
// temporary folder: first start, later starts, a package upgrade and an updater's newer copy.
#include "packaging/player_folder.h"

#include "temp_folder.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace {

// The package's program bytes; each test tells the package's copy apart from the player's own
// program by comparing against these.
const std::string packageProgram = PatternBytes(40000, 7);

// Gives each test a fresh temporary base holding a package with program, version file and media,
// and a player folder path that does not exist until a test or Prepare makes it.
class PlayerFolder : public ::testing::Test {
public:
    TempFolder base;
    PackageParts parts = PackagePartsBeside(base.path() / "usr/games/krom");
    fs::path folder = base.path() / "home/.local/share/krom";
    // The working directory at construction; Prepare and TearDown change back to it, so a
    // PreparePlayerFolder that leaves the process elsewhere does not affect later steps or tests.
    fs::path previous = fs::current_path();

    void SetUp() override
    {
        fs::create_directories(parts.programDir);
        fs::create_directories(parts.mediaDir);
        WriteBytes(parts.programDir / "KROM", packageProgram);
        // The package's version ends in a newline, yet the player's LocVersion.txt is expected to
        // read just "3", so only the number is carried over.
        WriteBytes(parts.programDir / "version", "3\n");
        WriteBytes(parts.mediaDir / "back.bmp", "BM picture");
    }
    void TearDown() override { fs::current_path(previous); }

    PreparedFolder Prepare()
    {
        PreparedFolder prepared = PreparePlayerFolder(folder, parts);
        fs::current_path(previous);
        return prepared;
    }
    std::string InFolder(const std::string& name) const { return ReadBytes(folder / name); }
    // Full permission bits of the player's program; callers mask them with owner_exec, so only the
    // owner's execute bit is checked.
    fs::perms ProgramMode() const { return fs::status(folder / "KROM").permissions(); }
    // Top-level names only: the iterator does not descend into the files link, so the media do not
    // appear here.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
};

// Exactly what a successful preparation leaves when the player added nothing: program, version
// file and media link.
const std::set<std::string> preparedNames{"KROM", "LocVersion.txt", "files"};

}  // namespace

// From no folder at all, preparation makes it, copies the package program with the owner's execute
// bit, writes the version and links the media rather than copying them.
TEST_F(PlayerFolder, FirstStartCopiesTheProgramAndLinksTheMedia)
{
    const PreparedFolder prepared = Prepare();
    ASSERT_TRUE(prepared.ok) << prepared.error;
    EXPECT_TRUE(prepared.programCopied);
    EXPECT_EQ(InFolder("KROM"), packageProgram);
    EXPECT_EQ(ProgramMode() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(InFolder("LocVersion.txt"), "3");
    EXPECT_EQ(fs::read_symlink(folder / "files"), parts.mediaDir);
    EXPECT_EQ(InFolder("files/back.bmp"), "BM picture");
    EXPECT_EQ(Names(), preparedNames);
}

TEST_F(PlayerFolder, LaterStartsKeepWhatThePlayerHas)
{
    ASSERT_TRUE(Prepare().ok);
    WriteBytes(folder / "Data.krm", "settings\r\n");
    WriteBytes(folder / "DataG.krm", "record\r\n");
    // A leftover temporary in the update's naming; the names checked below omit it, so preparing
    // removes such files while keeping the player's own data files.
    WriteBytes(folder / ".KROM.0123456789ab.tmp", "half a program a killed update left");
    const auto programTime = fs::last_write_time(folder / "KROM");
    // The inode and write time show that the program file was neither rewritten nor replaced, not
    // only that its bytes match.
    struct stat before {};
    ::stat((folder / "KROM").c_str(), &before);

    const PreparedFolder again = Prepare();
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_FALSE(again.programCopied);
    struct stat after {};
    ::stat((folder / "KROM").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(fs::last_write_time(folder / "KROM"), programTime);
    EXPECT_EQ(InFolder("Data.krm"), "settings\r\n");
    EXPECT_EQ(InFolder("DataG.krm"), "record\r\n");
    EXPECT_EQ(InFolder("LocVersion.txt"), "3");
    EXPECT_EQ(Names(), (std::set<std::string>{"KROM", "LocVersion.txt", "files", "Data.krm", "DataG.krm"}));
}

// What the player's folder holds before a start with the package at version 3, and what follows.
struct PlayerCopy {
    const char* name;
    std::optional<std::string> localVersion;  // "LocVersion.txt"; none: missing
    bool hasProgram;
    // Applied only when hasProgram; 0644 gives a program the owner cannot run.
    fs::perms programMode;
    bool copied;  // the package's program replaces the player's
    std::string versionAfter;
};

// Lets googletest name a case in failure messages instead of printing its fields.
void PrintTo(const PlayerCopy& c, std::ostream* out)
{
    *out << c.name;
}

class PlayerCopies : public PlayerFolder, public ::testing::WithParamInterface<PlayerCopy> {};

TEST_P(PlayerCopies, FollowTheNewerVersion)
{
    const PlayerCopy& c = GetParam();
    const std::string playerProgram = "player's program";
    fs::create_directories(folder);
    if (c.localVersion) WriteBytes(folder / "LocVersion.txt", *c.localVersion);
    if (c.hasProgram) {
        WriteBytes(folder / "KROM", playerProgram);
        fs::permissions(folder / "KROM", c.programMode);
    }
    const PreparedFolder prepared = Prepare();
    ASSERT_TRUE(prepared.ok) << prepared.error;
    EXPECT_EQ(prepared.programCopied, c.copied);
    EXPECT_EQ(InFolder("KROM"), c.copied ? packageProgram : playerProgram);
    // Whether kept or copied, the program must end up runnable by the owner.
    EXPECT_EQ(ProgramMode() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(InFolder("LocVersion.txt"), c.versionAfter);
    EXPECT_EQ(Names(), preparedNames);
}

// Among these cases the player's copy is kept only when its version reads as a number of at least
// the package's 3 and the program is present and executable; otherwise the package's program and
// version 3 replace it. The tab, plus sign and CRLF case is still read as 5, and its file is left
// byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerCopies,
    ::testing::Values(
        PlayerCopy{"olderCopyAfterAnUpgrade", "2", true, fs::perms(0755), true, "3"},
        PlayerCopy{"sameVersion", "3", true, fs::perms(0755), false, "3"},
        PlayerCopy{"newerCopyFromTheUpdater", "5", true, fs::perms(0755), false, "5"},
        PlayerCopy{"newerVersionReadByTheNumberRule", "\t+5\r\n", true, fs::perms(0755), false, "\t+5\r\n"},
        PlayerCopy{"lowerVersionFromTheUpdater", "-7", true, fs::perms(0755), true, "3"},
        PlayerCopy{"noVersionFile", std::nullopt, true, fs::perms(0755), true, "3"},
        PlayerCopy{"versionIsNoNumber", "new", true, fs::perms(0755), true, "3"},
        PlayerCopy{"newerVersionButTheProgramIsGone", "5", false, fs::perms(0755), true, "3"},
        PlayerCopy{"newerVersionButTheProgramCannotRun", "5", true, fs::perms(0644), true, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link left pointing elsewhere is repointed at the package's media, but a real directory the
// player put there is neither replaced nor altered.
TEST_F(PlayerFolder, TheMediaLinkFollowsThePackageButAPlayersOwnFolderStays)
{
    fs::create_directories(folder);
    fs::create_directory_symlink(base.path() / "old place", folder / "files");
    ASSERT_TRUE(Prepare().ok);
    EXPECT_EQ(fs::read_symlink(folder / "files"), parts.mediaDir);

    fs::remove(folder / "files");
    fs::create_directory(folder / "files");
    WriteBytes(folder / "files/back.bmp", "the player's own picture");
    ASSERT_TRUE(Prepare().ok);
    EXPECT_FALSE(fs::is_symlink(folder / "files"));
    EXPECT_EQ(InFolder("files/back.bmp"), "the player's own picture");
}

TEST_F(PlayerFolder, ABrokenPackageChangesNothing)
{
    // Empty, zero, negative and non-numeric versions are all refused before the player folder is
    // created, with an error naming reinstalling the package.
    for (const std::string version : {"", "0", "-3", "three"}) {
        SCOPED_TRACE(version);
        WriteBytes(parts.programDir / "version", version);
        const PreparedFolder prepared = Prepare();
        EXPECT_FALSE(prepared.ok);
        EXPECT_NE(prepared.error.find("reinstall the package"), std::string::npos) << prepared.error;
        EXPECT_FALSE(fs::exists(folder));
    }
    fs::remove(parts.programDir / "version");
    EXPECT_FALSE(Prepare().ok);

    // A package without its program leaves the player's own copy as it was.
    WriteBytes(parts.programDir / "version", "9\n");
    // Version 9 beats the player's 3, so a copy would be due, yet the missing package program must
    // leave both player files untouched.
    fs::remove(parts.programDir / "KROM");
    fs::create_directories(folder);
    WriteBytes(folder / "KROM", "player's program");
    WriteBytes(folder / "LocVersion.txt", "3");
    const PreparedFolder prepared = Prepare();
    EXPECT_FALSE(prepared.ok);
    EXPECT_NE(prepared.error.find("cannot read the game program"), std::string::npos) << prepared.error;
    EXPECT_EQ(InFolder("KROM"), "player's program");
    EXPECT_EQ(InFolder("LocVersion.txt"), "3");
}

TEST_F(PlayerFolder, AFileInTheFoldersPlaceIsAClearFailure)
{
    fs::create_directories(folder.parent_path());
    // A plain file sits where the folder belongs; preparation must fail without deleting or
    // overwriting it.
    WriteBytes(folder, "not a folder");
    const PreparedFolder prepared = Prepare();
    EXPECT_FALSE(prepared.ok);
    EXPECT_NE(prepared.error.find("cannot make the game folder"), std::string::npos) << prepared.error;
    EXPECT_EQ(ReadBytes(folder), "not a folder");
}

// As an unprivileged player: a folder that may not be written keeps the old copy whole.
TEST_F(PlayerFolder, AFolderThatCannotBeWrittenKeepsTheOldCopy)
{
    // Permission bits do not stop a privileged user, so this check only means something
    // unprivileged and otherwise passes at once.
    if (!RunningUnprivileged()) return;
    fs::create_directories(folder);
    WriteBytes(folder / "KROM", "player's program");
    fs::permissions(folder / "KROM", fs::perms(0755));
    // Version 2 is below the package's 3, so a copy is attempted and must fail in the read-only
    // folder.
    WriteBytes(folder / "LocVersion.txt", "2");
    fs::permissions(folder, fs::perms(0555));
    const PreparedFolder prepared = Prepare();
    // Write access comes back before the checks, so the folder can still be removed afterwards.
    fs::permissions(folder, fs::perms(0755));
    EXPECT_FALSE(prepared.ok);
    EXPECT_NE(prepared.error.find("cannot write the game program"), std::string::npos) << prepared.error;
    EXPECT_EQ(InFolder("KROM"), "player's program");
    EXPECT_EQ(InFolder("LocVersion.txt"), "2");
    // The failed copy leaves no temporary behind.
    EXPECT_EQ(Names(), (std::set<std::string>{"KROM", "LocVersion.txt"}));

    fs::remove_all(folder);
    fs::permissions(folder.parent_path(), fs::perms(0555));
    const PreparedFolder refused = Prepare();
    fs::permissions(folder.parent_path(), fs::perms(0755));
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("cannot make the game folder"), std::string::npos) << refused.error;
}

// The xdg value counts only when set and absolute; otherwise the home value plus .local/share is
// used, and with no absolute home the result is an empty path.
TEST(PlayerFolderPath, XdgDataHomeWhenAbsoluteElseHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* folder;
    };
    for (const Case& c : {Case{"/data", "/home/ann", "/data/krom"},
                          Case{nullptr, "/home/ann", "/home/ann/.local/share/krom"},
                          Case{"", "/home/ann", "/home/ann/.local/share/krom"},
                          Case{"relative/data", "/home/ann", "/home/ann/.local/share/krom"},
                          Case{nullptr, "relative", ""},
                          Case{nullptr, nullptr, ""}}) {
        EXPECT_EQ(PlayerFolderPath(c.xdg, c.home), fs::path(c.folder))
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}
