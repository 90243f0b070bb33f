/*
 * Tests how the last-game panel is built from two files in the working folder. ReadLastGame fills
 * a LastGame from the scrambled "DataG.krm" and returns 1 or 0. ReadDisplayVersion reads a number
 * from "LocVersion.txt", and PanelText joins both into the panel's text. Each case runs in its own
 * WorkFolder, so files from one case never reach the next. A missing file is created empty, and
 * fields the record lacks keep the values the LastGame held before.
 */
#include "launcher/record_panel.h"

#include "unprivileged.h"
#include "work_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {
// Takes score before kills, the order the panel prints them in, so expected texts read top to
// bottom.
std::string Panel(const std::string& name, int score, int kills, int level, int weapon, int version)
{
    return "Gameversion: " + std::to_string(version) +
           "\nLauncherversion: 1.0.1\n\nLast game:\n\n>" + name + "<\nScore: " + std::to_string(score) +
           "\nKills: " + std::to_string(kills) + "\nLevel: " + std::to_string(level) +
           "\nWeapon's level: " + std::to_string(weapon);
}
}

TEST(RecordPanel, TextShowsScoreBeforeKills)
{
    // The braces hold name, kills, score, level and weapon level. So 12 is the kills and 1800 the
    // score, and the text shows the score first.
    const LastGame anna{"Anna", 12, 1800, 3, 2};
    EXPECT_EQ(PanelText(anna, 4),
              "Gameversion: 4\nLauncherversion: 1.0.1\n\nLast game:\n\n>Anna<\nScore: 1800\nKills: 12\n"
              "Level: 3\nWeapon's level: 2");
    // Nothing is clamped: kills of -5 and a version of -1 are printed as they are.
    EXPECT_EQ(PanelText(LastGame{"", -5, 0, 0, 0}, -1), Panel("", 0, -5, 0, 0, -1));
}

// The files as the game and the updater leave them, and what the panel then says.
TEST(RecordPanel, ReadsRecordAndVersion)
{
    struct Case {
        const char* what;
        std::optional<std::string> record;   // "DataG.krm", absent when nullopt
        std::optional<std::string> version;  // "LocVersion.txt"
        std::string panel;
    };
    // The record's lines are name, kills, score, level and weapon level, as the expected panel of
    // this case shows.
    const std::string anna = ScrambledLines({"Anna", "12", "1800", "3", "2"});
    // Traced through "numbers that aren't": "x" gives 0 kills, "$10" gives a score of 16 (read as
    // hexadecimal), " 5" gives level 5 past its blank, and only the leading 12 of "12abc" on the
    // first version line counts.
    const Case cases[] = {
        {"first start, no files", std::nullopt, std::nullopt, Panel("", 0, 0, 0, 0, 0)},
        {"empty files", "", "", Panel("", 0, 0, 0, 0, 0)},
        {"a full record", anna, "4\r\n", Panel("Anna", 1800, 12, 3, 2, 4)},
        {"more than five lines", anna + ScrambledLines({"Bert", "99", "99"}), "4", Panel("Anna", 1800, 12, 3, 2, 4)},
        {"no line end", EncodeText("Cleo", codecKey), "7", Panel("Cleo", 0, 0, 0, 0, 7)},
        {"numbers that aren't", ScrambledLines({"Dan", "x", "$10", " 5", "-2"}), "12abc\r\n3", Panel("Dan", 16, 0, 5, -2, 12)},
        {"a fraction as version", anna, "1.5", Panel("Anna", 1800, 12, 3, 2, 1)},
        {"a version that isn't a number", anna, "v2", Panel("Anna", 1800, 12, 3, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFolder folder;
        if (c.record) PutFile("DataG.krm", *c.record);
        if (c.version) PutFile("LocVersion.txt", *c.version);
        LastGame game;
        // Reading succeeds even with no files at all, because the missing ones are created empty
        // rather than treated as errors.
        ASSERT_EQ(ReadLastGame(game), 1);
        EXPECT_EQ(PanelText(game, ReadDisplayVersion()), c.panel);
        // Missing files are created empty; existing ones are left as they were.
        EXPECT_EQ(FileBytes("DataG.krm"), c.record.value_or(""));
        // An existing version file, even "12abc\r\n3", stays byte for byte as it was.
        EXPECT_EQ(FileBytes("LocVersion.txt"), c.version.value_or(""));
    }
}

// The record holds only a name and kills. So the score of 2, level 3 and weapon level 4 come from
// the LastGame passed in, and the kills change from 1 to 9.
TEST(RecordPanel, MissingLinesAndUnreadableFilesKeepEarlierValues)
{
    WorkFolder folder;
    LastGame game{"Old", 1, 2, 3, 4};
    PutFile("DataG.krm", ScrambledLines({"New", "9"}));
    ASSERT_EQ(ReadLastGame(game), 1);
    EXPECT_EQ(PanelText(game, 0), Panel("New", 2, 9, 3, 4, 0));

    // A name that can neither be opened nor created: a link into a missing folder.
    fs::remove("DataG.krm");
    // The links point into a folder that does not exist, so each name can neither be opened nor
    // created.
    fs::create_symlink("missing/DataG.krm", "DataG.krm");
    fs::create_symlink("missing/LocVersion.txt", "LocVersion.txt");
    // The failed read returns 0 and leaves the LastGame as the first read made it.
    EXPECT_EQ(ReadLastGame(game), 0);
    EXPECT_EQ(PanelText(game, ReadDisplayVersion()), Panel("New", 2, 9, 3, 4, 0));
}

// Root ignores permission bits, so this test only means something for an unprivileged user and
// returns early otherwise.
TEST(RecordPanel, ReadOnlyFilesAreStillShown)
{
    if (!RunningUnprivileged()) return;
    WorkFolder folder;
    PutFile("DataG.krm", ScrambledLines({"Anna", "12", "1800", "3", "2"}));
    PutFile("LocVersion.txt", "4");
    fs::permissions("DataG.krm", fs::perms::owner_read);
    fs::permissions("LocVersion.txt", fs::perms::owner_read);
    LastGame game;
    // Both files are read-only, so reading must not need write access.
    ASSERT_EQ(ReadLastGame(game), 1);
    EXPECT_EQ(PanelText(game, ReadDisplayVersion()), Panel("Anna", 1800, 12, 3, 2, 4));
}
