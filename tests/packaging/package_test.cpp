// The player's package as the package tools see it and as dpkg installs it: built from this
// build's programs, checked with dpkg-deb, lintian, desktop-file-validate and appstreamcli,
// installed into a temporary root with dpkg, where the krom command prepares players' folders,
// then upgraded and removed.
#include "command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The media folder the build filled, used as the reference for the packaged copy.
const std::string gameFiles = std::string(KROM_BUILD_DIR) + "/krom/files";
// Names the desktop entry and metainfo files, and is the window class the entry must match.
const std::string appId = "com.quillmarsh_games.krom";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a tool's report that start with one of the prefixes.
std::vector<std::string> LinesStartingWith(const std::string& text, const std::vector<std::string>& prefixes)
{
    // rfind at position 0 tests only the start of a line; a line that starts with two of the
    // prefixes is kept twice.
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        for (const std::string& prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    // Only the top level is listed, not subfolders.
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

ino_t Inode(const fs::path& path)
{
    // info starts zeroed, so a path stat cannot read gives 0. The tests compare inodes to see
    // whether a file was replaced by a new one.
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// Both packages are built once for the whole suite into one temporary work folder. Each test
// unpacks or installs them under its own subfolder name, and work is created and deleted by the
// suite hooks.
class Package : public ::testing::Test {
public:
    static inline TempFolder* work = nullptr;
    static inline std::string first, second;  // the packages of versions 1 and 2

    static void SetUpTestSuite()
    {
        work = new TempFolder;
        // 0755 lets the unprivileged account pass through to Bob's folder inside the work folder.
        fs::permissions(work->path(), fs::perms(0755));  // the unprivileged player passes through
        first = Build("1");
        second = Build("2");
    }
    static void TearDownTestSuite()
    {
        delete work;
        work = nullptr;
    }

    // Built as ./krom.sh package builds it; "" when that failed.
    static std::string Build(const std::string& version)
    {
        // make_deb.sh takes the build folder, the version and the output folder. The first line of
        // its output is taken as the package's path.
        const CommandRun run = RunCommand({std::string(KROM_SOURCE_DIR) + "/packaging/make_deb.sh", KROM_BUILD_DIR, version,
                                           *work / "packages"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.exitCode == 0 ? run.out.substr(0, run.out.find('\n')) : "";
    }

    // The package's files unpacked into a fresh folder.
    static fs::path Unpacked(const std::string& package, const std::string& name)
    {
        const fs::path root = *work / name;
        // dpkg-deb -x extracts only the file tree and runs no maintainer scripts.
        EXPECT_EQ(RunCommand({"dpkg-deb", "-x", package, root}).exitCode, 0);
        return root;
    }
};

TEST_F(Package, ControlFields)
{
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(fs::path(first).filename(), "krom_1_amd64.deb");
    // dpkg-deb prints the requested fields in the order asked, one per line.
    const CommandRun fields = RunCommand({"dpkg-deb", "--field", second, "Package", "Version", "Architecture", "Section"});
    EXPECT_EQ(fields.out, "Package: krom\nVersion: 2\nArchitecture: amd64\nSection: games\n");
    // Worked out from the programs, plus the font the game asks fontconfig for and the
    // certificate store the launcher's HTTPS updates verify against.
    const std::string depends = RunCommand({"dpkg-deb", "--field", first, "Depends"}).out;
    // Each library must carry a version constraint, recognised by the name followed by " ("; the
    // font and certificate packages are matched by name alone.
    for (const char* library : {"libc6", "libqt6widgets6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0",
                                "libsodium23", "libcurl4", "fonts-dejavu-core", "ca-certificates"})
        EXPECT_NE(depends.find(std::string(library) + (library == std::string("fonts-dejavu-core") ||
                                                               library == std::string("ca-certificates")
                                                           ? ""
                                                           : " (")),
                  std::string::npos)
            << library << " in " << depends;
    // No development package may be among the dependencies.
    EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;
}

TEST_F(Package, HoldsThePlayersFilesOnly)
{
    ASSERT_FALSE(first.empty());
    const fs::path root = Unpacked(first, "contents");
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Paths are made absolute as they will be installed. Directories are left out, and so are
        // the media files, which are checked separately below.
        const std::string path = (fs::path("/") / entry.path().lexically_relative(root)).string();
        if (!entry.is_directory() && path.rfind("/usr/share/games/krom/files/", 0) != 0) files.insert(path);
    }
    const std::string icons = "/usr/share/icons/hicolor/";
    EXPECT_EQ(files, (std::set<std::string>{"/usr/games/krom", "/usr/lib/games/krom/KROM", "/usr/lib/games/krom/launcher",
                                            "/usr/lib/games/krom/version",
                                            "/usr/share/applications/" + appId + ".desktop",
                                            "/usr/share/metainfo/" + appId + ".metainfo.xml",
                                            icons + "48x48/apps/krom.png", icons + "128x128/apps/krom.png",
                                            icons + "256x256/apps/krom.png", "/usr/share/man/man6/krom.6.gz",
                                            "/usr/share/doc/krom/copyright", "/usr/share/doc/krom/changelog.gz"}));
    // The version file holds the package version followed by a newline.
    EXPECT_EQ(ReadBytes(root / "usr/lib/games/krom/version"), "1\n");

    // Every media file the build drew, byte for byte.
    const fs::path media = root / "usr/share/games/krom/files";
    EXPECT_EQ(FileNames(media), FileNames(gameFiles));
    // The packaged media must match the build's files byte for byte.
    for (const std::string& name : FileNames(gameFiles))
        EXPECT_TRUE(ReadBytes(media / name) == ReadBytes(fs::path(gameFiles) / name)) << name;

    // Owned by root, programs executable, the rest read-only for others.
    for (const std::string& line : Lines(RunCommand({"dpkg-deb", "--contents", first}).out)) {
        // Each line of the listing starts with the 10-character mode and must name the owner as
        // root/root.
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        // Only the three programs may be executable, and every directory must be 0755.
        const bool program = line.find("/usr/games/krom") != std::string::npos ||
                             line.find("/krom/KROM") != std::string::npos || line.find("/krom/launcher") != std::string::npos;
        const std::string mode = line.substr(0, 10);
        EXPECT_TRUE(mode == "drwxr-xr-x" || mode == (program ? "-rwxr-xr-x" : "-rw-r--r--")) << line;
    }
}

TEST_F(Package, DesktopEntryMetadataAndIconsPassTheirChecks)
{
    ASSERT_FALSE(first.empty());
    const fs::path root = Unpacked(first, "desktop");
    const fs::path desktop = root / ("usr/share/applications/" + appId + ".desktop");
    const CommandRun entry = RunCommand({"desktop-file-validate", desktop});
    EXPECT_EQ(entry.exitCode, 0);
    // The validator must pass without printing anything, not even hints.
    EXPECT_EQ(entry.out + entry.err, "");
    const std::string entryText = ReadBytes(desktop);
    EXPECT_NE(entryText.find("\nExec=/usr/games/krom\n"), std::string::npos);
    EXPECT_NE(entryText.find("\nIcon=krom\n"), std::string::npos);
    // A dock matches both programs' windows (their class and app id) to the entry.
    EXPECT_NE(entryText.find("\nStartupWMClass=" + appId + "\n"), std::string::npos);
    EXPECT_NE(entryText.find("\nKeywords[de]="), std::string::npos);

    const fs::path metainfo = root / ("usr/share/metainfo/" + appId + ".metainfo.xml");
    // --pedantic makes the tool report even pedantic notes, and no line may start with E:, W:, I:
    // or P:. --no-net keeps it from fetching anything.
    const CommandRun appstream = RunCommand({"appstreamcli", "validate", "--no-net", "--pedantic", metainfo});
    EXPECT_EQ(appstream.exitCode, 0) << appstream.out;
    EXPECT_EQ(LinesStartingWith(appstream.out, {"E:", "W:", "I:", "P:"}), std::vector<std::string>{}) << appstream.out;
    const std::string metainfoText = ReadBytes(metainfo);
    // The metainfo must list release 1, launch this desktop entry, and carry a German summary and
    // description.
    EXPECT_NE(metainfoText.find("<release version=\"1\""), std::string::npos);
    EXPECT_NE(metainfoText.find(">" + appId + ".desktop</launchable>"), std::string::npos);
    EXPECT_NE(metainfoText.find("<summary xml:lang=\"de\">"), std::string::npos);
    EXPECT_NE(metainfoText.find("<p xml:lang=\"de\">"), std::string::npos);

    for (int size : {48, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const QImage icon(QString::fromStdString((root / ("usr/share/icons/hicolor/" + name + "/apps/krom.png")).string()));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.width(), size);
        EXPECT_EQ(icon.height(), size);
        ASSERT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);  // the badge's round corner
        // The middle of the badge is fully opaque.
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

// A hardened build also gets no hardening tag, which lintian tells among its informations.
TEST_F(Package, LintianFindsNoErrorsAndNoWarnings)
{
    ASSERT_FALSE(first.empty());
    // --display-info adds the I: tags, which is where hardening notes appear. --fail-on makes any
    // error or warning give a nonzero exit.
    const CommandRun lintian = RunCommand({"lintian", "--display-info", "--fail-on", "error,warning", first});
    EXPECT_EQ(lintian.exitCode, 0) << lintian.out;
    EXPECT_EQ(LinesStartingWith(lintian.out, {"E:", "W:"}), std::vector<std::string>{}) << lintian.out;
    // KROM_HARDENED comes from the build; only when it is set must no hardening tag appear at all.
    if (KROM_HARDENED) {
        EXPECT_EQ(lintian.out.find("hardening-"), std::string::npos) << lintian.out;
    }
}

// Two players on one machine: one prepares twice, gets the package's upgrade; the other (an
// unprivileged account) has a newer program from the updater, which the upgrade keeps. Removing
// the package removes every file it installed and leaves both folders.
TEST_F(Package, InstallPrepareUpgradeRemove)
{
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    const fs::path root = *work / "installed";
    // dpkg --root needs its database folders and a status file under the new root. The status file
    // is empty here, so nothing counts as installed.
    for (const char* folder : {"info", "updates", "triggers"}) fs::create_directories(root / "var/lib/dpkg" / folder);
    WriteBytes(root / "var/lib/dpkg/status", "");
    auto dpkg = [&](std::vector<std::string> arguments) {
        // --force-depends is needed because the temporary root has none of the dependencies
        // installed.
        arguments.insert(arguments.begin(), {"dpkg", "--root=" + root.string(), "--force-depends"});
        const CommandRun run = RunCommand(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    };
    dpkg({"--install", first});
    const fs::path programs = root / "usr/lib/games/krom";
    const fs::path media = root / "usr/share/games/krom/files";

    // Only as root can Bob's folder belong to another account; otherwise both players are prepared
    // as the current user.
    const bool root_ = ::geteuid() == 0;
    const fs::path ann = *work / "ann", bob = *work / "bob";
    fs::create_directories(ann);
    fs::create_directories(bob);
    if (root_) {
        // Bob's folder is given to nobody so that the unprivileged prepare can write into it.
        ASSERT_EQ(RunCommand({"chown", "nobody:nogroup", bob}).exitCode, 0);
    }
    auto prepare = [&](const fs::path& home, bool unprivileged) {
        std::vector<std::string> command{root / "usr/games/krom", "--prepare"};
        // setpriv runs the command as nobody with no supplementary groups.
        if (unprivileged && root_)
            command.insert(command.begin(), {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
        // HOME points at the player's folder and XDG_DATA_HOME is removed, so the folder is
        // expected at HOME/.local/share/krom. Its path must be the only output.
        const CommandRun run = RunCommand(command, {"HOME=" + home.string(), "XDG_DATA_HOME"});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, (home / ".local/share/krom").string() + "\n");
        return home / ".local/share/krom";
    };

    const fs::path annFolder = prepare(ann, false);
    // Ann gets a copy of the program and the version, and a link to the shared media in place of
    // copies.
    EXPECT_TRUE(ReadBytes(annFolder / "KROM") == ReadBytes(programs / "KROM"));
    EXPECT_EQ(ReadBytes(annFolder / "LocVersion.txt"), "1");
    EXPECT_EQ(fs::read_symlink(annFolder / "files"), media);
    EXPECT_TRUE(ReadBytes(annFolder / "files/back.bmp") == ReadBytes(gameFiles + "/back.bmp"));
    const ino_t annProgram = Inode(annFolder / "KROM");
    prepare(ann, false);
    // A second prepare with nothing new leaves the same inode, so the program was not replaced.
    EXPECT_EQ(Inode(annFolder / "KROM"), annProgram);
    EXPECT_EQ(FileNames(annFolder), (std::set<std::string>{"KROM", "LocVersion.txt", "files"}));

    // Without a display the launcher is not started, and the player is told why.
    const CommandRun headless = RunCommand({root / "usr/games/krom"},
                                           {"HOME=" + ann.string(), "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    // With DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM removed, the command is expected to end
    // with 1 and give the reason on stderr.
    EXPECT_EQ(headless.exitCode, 1);
    EXPECT_NE(headless.err.find("no display found"), std::string::npos) << headless.err;
    EXPECT_EQ(RunCommand({root / "usr/games/krom", "--launch"}).exitCode, 2);

    const fs::path bobFolder = prepare(bob, true);
    EXPECT_EQ(ReadBytes(bobFolder / "LocVersion.txt"), "1");
    // Bob's updater brought version 5; Ann still has the copy of version 1.
    WriteBytes(bobFolder / "KROM", "version 5 from the updater");
    WriteBytes(bobFolder / "LocVersion.txt", "5");
    WriteBytes(annFolder / "KROM", "version 1 as Ann has it");

    // Installing version 2 over version 1 is the upgrade.
    dpkg({"--install", second});
    prepare(ann, false);
    // Ann's older version is replaced by the package's program and its version 2.
    EXPECT_TRUE(ReadBytes(annFolder / "KROM") == ReadBytes(programs / "KROM"));
    EXPECT_EQ(ReadBytes(annFolder / "LocVersion.txt"), "2");
    prepare(bob, true);
    // Bob's newer program and version are kept, since 5 is above the package's 2.
    EXPECT_EQ(ReadBytes(bobFolder / "KROM"), "version 5 from the updater");
    EXPECT_EQ(ReadBytes(bobFolder / "LocVersion.txt"), "5");

    dpkg({"--remove", "krom"});
    // Only the dpkg database under var remains: every file and folder the package installed is
    // gone.
    EXPECT_EQ(FileNames(root), (std::set<std::string>{"var"}));
    // Both players' folders are left in place; Ann's files link now points at the removed media
    // folder.
    EXPECT_EQ(FileNames(annFolder), (std::set<std::string>{"KROM", "LocVersion.txt", "files"}));
    EXPECT_EQ(ReadBytes(bobFolder / "KROM"), "version 5 from the updater");
}

}  // namespace
