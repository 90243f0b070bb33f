#include "common/replace_file.h"

#include "common/text_file.h"
#include "common/write_all.h"
#include "fixed_random.h"
#include "file_size_limit.h"
#include "temp_folder.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {
class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override { path = (dir / "DataG.krm").string(); }
    void TearDown() override
    {
        fixedRandom.clear();
        ::chmod(dir.c_str(), 0700);  // so the folder's removal may empty it
    }
    void Put(const std::string& name, const std::string& bytes, mode_t mode = 0644) const
    {
        const std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << bytes;
        ::chmod(p.c_str(), mode);
    }
    std::string Get(const std::string& name) const
    {
        std::stringstream s;
        s << std::ifstream(dir / name, std::ios::binary).rdbuf();
        return s.str();
    }
    mode_t Mode(const std::string& name) const
    {
        struct stat info {};
        ::lstat((dir / name).c_str(), &info);
        return info.st_mode & 07777;
    }
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }
    TempFolder folder;
    fs::path dir = folder.path();
    std::string path;
};

// Sets the process's umask for its life.
struct Umask {
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
    mode_t previous;
};

TEST_F(ReplaceFileTest, ReplacesWholeAndLeavesNoTemporary)
{
    Put("DataG.krm", "old content that is longer");
    EXPECT_EQ(ReplaceFileWhole(path, "new"), 1);
    EXPECT_EQ(Get("DataG.krm"), "new");
    EXPECT_EQ(ReplaceFileWhole((dir / "LocVersion.txt").string(), "1.2\r\n"), 1) << "a new file";
    EXPECT_EQ(Get("LocVersion.txt"), "1.2\r\n");
    EXPECT_EQ(ReplaceFileWhole(path, ""), 1);
    EXPECT_EQ(Get("DataG.krm"), "");
    EXPECT_EQ(Names(), (std::set<std::string>{"DataG.krm", "LocVersion.txt"}));

    // A missing folder, a folder at the name, or a name without a file part fail cleanly.
    EXPECT_EQ(ReplaceFileWhole((dir / "no" / "such").string(), "x"), 0);
    fs::create_directory(dir / "folder");
    EXPECT_EQ(ReplaceFileWhole((dir / "folder").string(), "x"), 0);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(ReplaceFileWhole(dir.string() + "/", "x"), 0);
    EXPECT_EQ(Names(), (std::set<std::string>{"DataG.krm", "LocVersion.txt", "folder"}));
}

TEST_F(ReplaceFileTest, KeepsTheModeOfWhatItReplaces)
{
    const Umask mask(022);
    for (const mode_t mode : {0600, 0664, 0640, 0604, 0755}) {
        Put("DataG.krm", "old", mode);
        EXPECT_EQ(ReplaceFileWhole(path, "new"), 1);
        EXPECT_EQ(Mode("DataG.krm"), mode) << std::oct << mode;
    }
    struct NewFile {
        mode_t umask;
        mode_t mode;
    };
    for (const NewFile c : {NewFile{022, 0644}, NewFile{027, 0640}, NewFile{077, 0600}}) {
        const Umask inner(c.umask);
        fs::remove(path);
        EXPECT_EQ(ReplaceFileWhole(path, "new"), 1);
        EXPECT_EQ(Mode("DataG.krm"), c.mode) << "umask " << std::oct << c.umask;
    }
}

TEST_F(ReplaceFileTest, KeepsTheOwnerWhereAllowed)
{
    Put("DataG.krm", "old", 0664);
    const uid_t owner = ::geteuid() == 0 ? 65534 : ::geteuid();  // root can keep another user's file theirs
    const gid_t group = ::geteuid() == 0 ? 65534 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(ReplaceFileWhole(path, "new"), 1);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 0664u);
}

TEST_F(ReplaceFileTest, NothingAtATemporaryNameIsTouched)
{
    // Learn the names that three chosen random values give.
    std::vector<std::string> names;
    for (const uint64_t value : {0x111111111111ull, 0x222222222222ull, 0x333333333333ull}) {
        fixedRandom = {value};
        HeldTemporary temporary = CreateTemporaryBeside(path);
        ASSERT_TRUE(temporary);
        EXPECT_EQ(fs::path(temporary.name()).parent_path(), dir) << "beside the file";
        const std::string name = fs::path(temporary.name()).filename().string();
        EXPECT_EQ(name.rfind(".DataG.krm.", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp") << name;
        temporary.Remove();
        names.push_back(name);
    }
    EXPECT_EQ(Names(), std::set<std::string>{});
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 3u);

    // The first name is a symlink to another file, the second an unrelated file, and the names
    // an earlier version used are symlinks too.
    Put("DataG.krm", "old record");
    Put("target", "the link's target");
    Put(names[1], "unrelated", 0600);
    fs::create_symlink(dir / "target", dir / names[0]);
    fs::create_symlink(dir / "target", dir / "DataG.krm.tmp");
    fixedRandom = {0x111111111111ull, 0x222222222222ull, 0x333333333333ull};
    EXPECT_EQ(ReplaceFileWhole(path, "new record"), 1);
    EXPECT_TRUE(fixedRandom.empty()) << "the third name was taken";
    EXPECT_EQ(Get("DataG.krm"), "new record");
    EXPECT_FALSE(fs::is_symlink(path));
    EXPECT_EQ(Get("target"), "the link's target");
    EXPECT_TRUE(fs::is_symlink(dir / names[0]));
    EXPECT_EQ(Get(names[1]), "unrelated");
    EXPECT_EQ(Mode(names[1]), 0600u);
    EXPECT_EQ(Names(), (std::set<std::string>{"DataG.krm", "target", names[0], names[1], "DataG.krm.tmp"}));

    // When every name tried is taken, nothing is written and nothing is left.
    fixedRandom = std::deque<uint64_t>(100, 0x111111111111ull);
    EXPECT_EQ(ReplaceFileWhole(path, "lost"), 0);
    EXPECT_EQ(Get("DataG.krm"), "new record");
    EXPECT_EQ(Get("target"), "the link's target");
    fixedRandom = std::deque<uint64_t>(100, 0x111111111111ull);
    EXPECT_FALSE(CreateTemporaryBeside(path));
}

TEST_F(ReplaceFileTest, TwoWritersAtOnceLeaveOneWholeVersion)
{
    // Versions of different lengths and bytes, so any mix or tear shows.
    const std::string versions[2] = {std::string(6000, 'A'), std::string(2500, 'b')};
    Put("DataG.krm", versions[0]);
    constexpr int kRounds = 150;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int failures = 0;
            for (int i = 0; i < kRounds; ++i) failures += ReplaceFileWhole(path, versions[w]) == 1 ? 0 : 1;
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    // Read while they write; every read sees one whole version.
    int reads = 0;
    int badReads = 0;
    for (;;) {
        const std::string seen = Get("DataG.krm");
        ++reads;
        if (seen != versions[0] && seen != versions[1]) ++badReads;
        int status = 0;
        if (::waitpid(writers[0], &status, WNOHANG) == writers[0]) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every replace reports success";
            writers[0] = -1;
        }
        if (writers[0] == -1 && ::waitpid(writers[1], &status, 0) == writers[1]) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every replace reports success";
            break;
        }
    }
    EXPECT_EQ(badReads, 0) << "of " << reads << " reads";
    const std::string last = Get("DataG.krm");
    EXPECT_TRUE(last == versions[0] || last == versions[1]);
    EXPECT_EQ(Names(), std::set<std::string>{"DataG.krm"}) << "no temporary left behind";
}

TEST_F(ReplaceFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    Put("DataG.krm", "old record", 0600);
    {
        const FileSizeLimit nearlyFull(100);
        EXPECT_EQ(ReplaceFileWhole(path, std::string(1000, 'x')), 0);
    }
    EXPECT_EQ(Get("DataG.krm"), "old record");
    EXPECT_EQ(Mode("DataG.krm"), 0600u);
    EXPECT_EQ(Names(), std::set<std::string>{"DataG.krm"});
}

TEST_F(ReplaceFileTest, PermissionRules)
{
    if (!RunningUnprivileged()) return;
    struct Case {
        const char* name;
        bool exists;
        mode_t fileMode;
        mode_t folderMode;
        int32_t result;
        bool written;
    };
    const Case cases[] = {
        {"writable file, writable folder: replaced", true, 0640, 0700, 1, true},
        {"read-only file, writable folder: nothing written", true, 0444, 0700, 0, false},
        {"writable file, read-only folder: written in place", true, 0640, 0500, 1, true},
        {"read-only file, read-only folder: nothing written", true, 0444, 0500, 0, false},
        {"write-only file: replaced, still write-only", true, 0200, 0700, 1, true},
        {"write-only file in a read-only folder: written in place", true, 0200, 0500, 1, true},
        {"no file, read-only folder: nothing created", false, 0, 0500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(dir.c_str(), 0700);
        fs::remove(path);
        if (c.exists) Put("DataG.krm", "old content, longer than the new", c.fileMode);
        ::chmod(dir.c_str(), c.folderMode);
        EXPECT_EQ(ReplaceFileWhole(path, "new content"), c.result);
        ::chmod(dir.c_str(), 0700);
        if (c.exists) {
            ::chmod(path.c_str(), 0600);  // to read it back
            EXPECT_EQ(Get("DataG.krm"), c.written ? "new content" : "old content, longer than the new");
            ::chmod(path.c_str(), c.fileMode);
            EXPECT_EQ(Mode("DataG.krm"), c.fileMode);
            EXPECT_EQ(Names(), std::set<std::string>{"DataG.krm"});
        } else {
            EXPECT_EQ(Names(), std::set<std::string>{});
        }
    }
    ::chmod(dir.c_str(), 0500);
    EXPECT_FALSE(CreateTemporaryBeside(path)) << "no temporary in a read-only folder";
    ::chmod(dir.c_str(), 0700);
}

// The other user's file in a sticky folder, by mode: what nobody's replace reports and leaves.
struct StickyCase {
    mode_t mode;
    int32_t result;
    const char* content;
};
constexpr StickyCase kStickyCases[] = {{0666, 1, "new"}, {0644, 0, "old content"}};
// Names the file for the unprivileged run of the sticky-folder case.
constexpr const char* kStickyFileVariable = "KROM_TEST_OTHER_USERS_FILE";

TEST_F(ReplaceFileTest, AnotherUsersWritableFileInAStickyFolder)
{
    // Like a shared folder with the sticky bit: the process may create files there but not
    // rename over another user's file, so a file it may write is written in place. Root makes
    // the file its own; the replace runs as the unprivileged user.
    if (const char* file = std::getenv(kStickyFileVariable)) {
        struct stat info {};
        ASSERT_EQ(::stat(file, &info), 0);
        ASSERT_NE(::geteuid(), info.st_uid) << "runs as another user than the file's owner";
        for (const StickyCase& c : kStickyCases) {
            if ((info.st_mode & 07777) == c.mode) {
                EXPECT_EQ(ReplaceFileWhole(file, "new"), c.result) << std::oct << c.mode;
            }
        }
        return;
    }
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user to own the file; runs where the tests run as root";
    const fs::path sticky = dir / "shared";
    fs::create_directory(sticky);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    const std::string file = (sticky / "DataG.krm").string();
    for (const StickyCase& c : kStickyCases) {
        std::ofstream(file, std::ios::binary) << "old content";
        ::chmod(file.c_str(), c.mode);
        EXPECT_EQ(RunAsUnprivileged({"--gtest_filter=ReplaceFileTest.AnotherUsersWritableFileInAStickyFolder"},
                                    {std::string(kStickyFileVariable) + "=" + file}),
                  0)
            << std::oct << c.mode << ": the unprivileged run failed (output above)";
        EXPECT_EQ(Get("shared/DataG.krm"), c.content);
        EXPECT_EQ(Mode("shared/DataG.krm"), c.mode);
        struct stat info {};
        ::stat(file.c_str(), &info);
        EXPECT_EQ(info.st_uid, 0u) << "still the other user's file";
        EXPECT_EQ(std::distance(fs::directory_iterator(sticky), fs::directory_iterator()), 1) << "no temporary left";
    }
}

TEST_F(ReplaceFileTest, ADownloadedProgramIsCommitted)
{
    const Umask mask(022);
    const std::string program = (dir / "KROM").string();
    // Written as a download writes it: through the descriptor that made it, then committed.
    const auto download = [&](const std::string& bytes) {
        HeldTemporary temporary = CreateTemporaryBeside(program);
        EXPECT_EQ(Mode(fs::path(temporary.name()).filename().string()), 0600u) << "nobody else reads it half-written";
        EXPECT_TRUE(WriteAll(temporary.fd(), bytes.data(), bytes.size()));
        return CommitTemporary(std::move(temporary), program, 0755);
    };
    EXPECT_EQ(download("program one"), 1);  // a new program file gets the mode asked for
    EXPECT_EQ(Get("KROM"), "program one");
    EXPECT_EQ(Mode("KROM"), 0755u);
    EXPECT_EQ(Names(), std::set<std::string>{"KROM"});

    // An existing program keeps its own mode.
    ::chmod(program.c_str(), 0700);
    EXPECT_EQ(download("program two"), 1);
    EXPECT_EQ(Get("KROM"), "program two");
    EXPECT_EQ(Mode("KROM"), 0700u);

    // Failures leave the program and remove the temporary.
    fs::create_directory(dir / "folder");
    HeldTemporary temporary = CreateTemporaryBeside((dir / "folder").string());
    ASSERT_TRUE(temporary);
    EXPECT_EQ(CommitTemporary(std::move(temporary), (dir / "folder").string(), 0755), 0);
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(CommitTemporary(HeldTemporary(), program, 0755), 0);
    {
        HeldTemporary dropped = CreateTemporaryBeside(program);
    }  // gone with its holder
    EXPECT_EQ(Names(), (std::set<std::string>{"KROM", "folder"}));
    EXPECT_EQ(Get("KROM"), "program two");
}

// A program and its version file go in place together or not at all. A companion that can't
// follow (here a folder at its name, which no plan foresees) puts the old program back, the
// very file with its mode, or removes the new one where there was none; nothing is left behind.
TEST_F(ReplaceFileTest, AProgramAndItsCompanionBothOrNeither)
{
    const Umask mask(022);
    const std::string program = (dir / "KROM").string();
    const std::string version = (dir / "LocVersion.txt").string();
    const auto commit = [&](const std::string& bytes, const std::string& versionText) {
        HeldTemporary temporary = CreateTemporaryBeside(program);
        EXPECT_TRUE(WriteAll(temporary.fd(), bytes.data(), bytes.size()));
        return CommitWithCompanion(std::move(temporary), program, 0755, version, versionText);
    };
    struct Case {
        const char* what;
        bool oldProgram;
        bool versionIsAFolder;
    };
    for (const Case& c : {Case{"both replaced", true, false}, Case{"a new install", false, false},
                          Case{"the old program put back", true, true}, Case{"the new program removed", false, true}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::set<std::string> names = {"LocVersion.txt"};
        if (c.oldProgram) {
            Put("KROM", "old program", 0700);
            names.insert("KROM");
        }
        if (c.versionIsAFolder)
            fs::create_directory(version);
        else
            Put("LocVersion.txt", "5");
        struct stat before {};
        ::stat(program.c_str(), &before);
        const bool replaced = !c.versionIsAFolder;
        EXPECT_EQ(commit("new program", "6"), replaced ? 1 : 0);
        if (replaced) names.insert("KROM");
        EXPECT_EQ(Names(), names);
        if (replaced) {
            EXPECT_EQ(Get("KROM"), "new program");
            EXPECT_EQ(Get("LocVersion.txt"), "6");
            EXPECT_EQ(Mode("KROM"), c.oldProgram ? 0700u : 0755u);
        } else if (c.oldProgram) {
            struct stat after {};
            ::stat(program.c_str(), &after);
            EXPECT_EQ(Get("KROM"), "old program");
            EXPECT_EQ(after.st_ino, before.st_ino) << "the old file itself is back";
            EXPECT_EQ(Mode("KROM"), 0700u);
        }
    }
}

// No route writes through a link at the file's own name: the rename, the write in place (here
// chosen by a folder that takes no new file, without a sticky bit, so the kernel's link
// protection plays no part), the commit of a download, and a program with its companion. Each
// refuses, the link stays a link, and the file it points at keeps its bytes. Run as the
// unprivileged user, whom the locked folder really refuses.
TEST_F(ReplaceFileTest, NoRouteGoesThroughALinkAtTheName)
{
    if (!RunningUnprivileged()) return;
    const fs::path locked = dir / "locked";
    const auto commit = [](const std::string& name, const std::string& bytes) {
        HeldTemporary temporary = CreateTemporaryBeside(name);
        EXPECT_TRUE(WriteAll(temporary.fd(), bytes.data(), bytes.size()));
        return CommitTemporary(std::move(temporary), name, 0644);
    };
    const auto withCompanion = [](const std::string& program, const std::string& version) {
        HeldTemporary temporary = CreateTemporaryBeside(program);
        EXPECT_TRUE(WriteAll(temporary.fd(), "new program", 11));
        return CommitWithCompanion(std::move(temporary), program, 0755, version, "6");
    };
    const struct {
        const char* what;
        const char* link;  // under dir; "locked/..." lies in a folder that takes no new file
        bool hardLink;
        std::function<int32_t(const std::string& link)> replace;
    } cases[] = {
        {"rename over a symlink", "DataG.krm", false, [](const std::string& name) { return ReplaceFileWhole(name, "new"); }},
        {"write in place through a symlink", "locked/DataG.krm", false,
         [](const std::string& name) { return ReplaceFileWhole(name, "new"); }},
        {"write in place into a second name", "locked/DataG.krm", true,
         [](const std::string& name) { return ReplaceFileWhole(name, "new"); }},
        {"a download committed over a symlink", "KROM", false, [&](const std::string& name) { return commit(name, "new"); }},
        {"a program whose version file is a symlink", "LocVersion.txt", false,
         [&](const std::string& name) { return withCompanion((dir / "KROM").string(), name); }},
        {"a program in a locked folder whose version file is a symlink", "locked/LocVersion.txt", false,
         [&](const std::string& name) { return withCompanion((dir / "KROM").string(), name); }},
        {"a program at a symlink", "KROM", false,
         [&](const std::string& name) { return withCompanion(name, (dir / "LocVersion.txt").string()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(locked.c_str(), 0700);
        fs::remove_all(dir);
        fs::create_directories(locked);
        Put("players_file", "the player's own\n");
        Put("KROM", "old program", 0755);
        Put("LocVersion.txt", "5");
        const fs::path link = dir / c.link;
        fs::remove(link);
        if (c.hardLink)
            fs::create_hard_link(dir / "players_file", link);
        else
            fs::create_symlink(dir / "players_file", link);
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
        const std::set<std::string> before = Names();

        EXPECT_EQ(c.replace(link.string()), 0);
        EXPECT_EQ(Get("players_file"), "the player's own\n");
        EXPECT_EQ(fs::is_symlink(link), !c.hardLink);
        EXPECT_EQ(Names(), before) << "nothing left behind";
        if (std::string(c.link) != "KROM") {
            EXPECT_EQ(Get("KROM"), "old program");
        }
        if (std::string(c.link) != "LocVersion.txt") {
            EXPECT_EQ(Get("LocVersion.txt"), "5");
        }
    }
    ::chmod(locked.c_str(), 0700);
}

// Whoever can write the folder may put a symlink at the temporary's name while it is written:
// the bytes still go to the temporary's own file, the link's target is never touched, and a
// temporary no longer at its name is not committed.
TEST_F(ReplaceFileTest, ASymlinkPutAtTheTemporarysNameIsNeverFollowed)
{
    const std::string program = (dir / "KROM").string();
    Put("KROM", "old program");
    Put("victim", "the victim's bytes");
    HeldTemporary temporary = CreateTemporaryBeside(program);
    ASSERT_TRUE(temporary);
    fs::remove(temporary.name());
    fs::create_symlink(dir / "victim", temporary.name());
    EXPECT_TRUE(WriteAll(temporary.fd(), "server bytes", 12));
    EXPECT_EQ(CommitTemporary(std::move(temporary), program, 0755), 0);
    EXPECT_EQ(Get("victim"), "the victim's bytes");
    EXPECT_EQ(Get("KROM"), "old program");
}

// A writer killed half-way leaves its temporary; the next sweep removes it, but never one that
// a running writer holds, nor a file that only looks alike.
TEST_F(ReplaceFileTest, SweepRemovesOnlyUnheldTemporaries)
{
    const std::string program = (dir / "KROM").string();
    Put("KROM", "program");
    HeldTemporary held = CreateTemporaryBeside(program);
    ASSERT_TRUE(held);
    const std::string heldName = fs::path(held.name()).filename().string();
    Put(".KROM.0123456789ab.tmp", "left by a killed writer", 0600);
    Put(".KROM.0123456789AB.tmp", "not a name the writer makes");
    Put(".KROM.tmp", "not a name the writer makes");
    Put(".DataG.krm.0123456789ab.tmp", "another file's temporary");
    fs::create_symlink(dir / "KROM", dir / ".KROM.ba9876543210.tmp");
    SweepTemporaries(program);
    EXPECT_EQ(Names(), (std::set<std::string>{"KROM", heldName, ".KROM.0123456789AB.tmp", ".KROM.tmp",
                                              ".DataG.krm.0123456789ab.tmp", ".KROM.ba9876543210.tmp"}));
    held.Remove();
    Put(heldName, "its writer was killed", 0600);
    SweepTemporaries(program);
    EXPECT_FALSE(fs::exists(dir / heldName));
    EXPECT_EQ(Get("KROM"), "program");
}

TEST_F(ReplaceFileTest, SystemNamesWithBackslashes)
{
    // The temporary's name is a system name in the same folder as the file's.
    fs::create_directory(dir / "sub");
    const std::string name = dir.string() + "\\sub\\LocVersion.txt";
    HeldTemporary temporary = CreateTemporaryBeside(name);
    ASSERT_EQ(temporary.name().rfind(dir.string() + "\\sub\\.LocVersion.txt.", 0), 0u) << temporary.name();
    EXPECT_EQ(CommitTemporary(std::move(temporary), name, 0644), 1);
    EXPECT_TRUE(fs::is_regular_file(dir / "sub" / "LocVersion.txt"));
    EXPECT_EQ(ReplaceFileWhole(name, "2.0"), 1);
    EXPECT_EQ(Get("sub/LocVersion.txt"), "2.0");
}
}
