/*
 * Checks the game-over text and the record file. RecordFileContent turns a game state into five
 * scrambled lines, and KeepRecord writes them only when the new total beats the stored one.
 * GameOver closes the screen, shows the result in a message box and only then keeps the record.
 * These tests run on the GameTest fixture's fresh working folder, so each starts without a record
 * file.
 */
#include "common/codec.h"
#include "game/game_over.h"
#include "game_fixture.h"

namespace {
// GameOverText fills the kills and the total points into fixed text. The literal is split after
// the \xFC escape because a following hex digit such as 'b' would otherwise be read as part of the
// escape.
TEST(GameOverText, FourLinesInWindows1252)
{
    EXPECT_EQ(GameOverText(12, 1800),
              "Die feindlichen Truppen haben dein Lager \xFC"
              "berrannt!\nDu konntest vorher aber noch 12 von ihnen t\xF6ten!\n\n"
              "Du hast eine Gesamtpunktzahl von 1800 erreicht!");
}

using RecordTest = GameTest;

// The order of the lines is name, kills, total points, level and weapon level, and DecodedLines
// reverses the scrambling line by line.
TEST_F(RecordTest, FiveScrambledLines)
{
    GameState state;
    state.playerName = "J\xF6rg";
    state.kills = 12;
    state.totalPoints = 1800;
    state.level = 3;
    state.weaponLevel = 2;
    const std::string content = RecordFileContent(state);
    EXPECT_EQ(DecodedLines(content), (std::vector<std::string>{"J\xF6rg", "12", "1800", "3", "2"}));
    state.playerName = "";
    // The line ends are not scrambled, so with an empty name the content opens with CR LF.
    EXPECT_EQ(RecordFileContent(state).substr(0, 2), "\r\n");  // an empty name is an empty line
}

// The stored total is the third line, leading blanks allowed. A third line that is not a number,
// or is missing, counts as 0. An existing record is replaced only by strictly more points, while a
// missing file is always written, even for 0.
TEST_F(RecordTest, KeptOnlyWhenBetter)
{
    struct Case {
        const char* name;
        bool exists;
        std::string stored;
        int32_t totalPoints;
        bool written;
    };
    const Case cases[] = {
        {"no record file, no points", false, "", 0, true},
        {"no record file", false, "", 450, true},
        {"equal points", true, ScrambledLines({"Old", "12", "1800", "2", "1"}), 1800, false},
        {"fewer points", true, ScrambledLines({"Old", "12", "1800", "2", "1"}), 150, false},
        {"more points", true, ScrambledLines({"Old", "12", "1800", "2", "1"}), 1950, true},
        {"line 3 without a number, no points", true, ScrambledLines({"Old", "1", "abc"}), 0, false},
        {"line 3 without a number", true, ScrambledLines({"Old", "1", "abc"}), 150, true},
        {"two lines only", true, ScrambledLines({"Old", "1"}), 150, true},
        {"empty file", true, "", 0, false},
        {"blanks before the points", true, ScrambledLines({"Old", "1", " \t2000"}), 1950, false},
        {"line 3 without a line end", true, ScrambledLines({"Old", "1"}) + EncodeText("100", codecKey), 150, true},
    };
    GameState state;
    state.playerName = "New";
    state.kills = 3;
    state.level = 1;
    state.weaponLevel = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own file; remove does nothing when there is none.
        std::filesystem::remove("DataG.krm");
        if (c.exists) folder.WriteText("DataG.krm", c.stored);
        state.totalPoints = c.totalPoints;
        EXPECT_EQ(KeepRecord(state), c.written ? 1 : 0);
        // A refused write leaves the stored bytes exactly as they were.
        EXPECT_EQ(folder.Read("DataG.krm"), c.written ? RecordFileContent(state) : c.stored);
        // No temporary is left behind after either outcome.
        EXPECT_FALSE(folder.Exists("DataG.krm.tmp"));
    }
}

// GameOver works on the global game state: the screen is closed (width 0), one box is shown and
// the record is written.
TEST_F(RecordTest, GameOverClosesTheScreenTellsAndKeeps)
{
    OpenGame(0);
    game.playerName = "Ann";
    game.kills = 4;
    game.totalPoints = 600;
    game.level = 1;
    game.weaponLevel = 1;
    GameOver();
    EXPECT_EQ(screenWidth(), 0);
    ASSERT_EQ(messageBoxesShown().size(), 1u);
    EXPECT_EQ(messageBoxesShown()[0].title, "Schade...");
    EXPECT_EQ(messageBoxesShown()[0].text, GameOverText(4, 600));
    EXPECT_EQ(DecodedLines(folder.Read("DataG.krm")), (std::vector<std::string>{"Ann", "4", "600", "1", "1"}));
}

// The player reads the result first; the record file is written only after the box closes.
TEST_F(RecordTest, TheMessageComesBeforeTheRecordFile)
{
    // It is static so the capture-free observer can reach it. It starts true, so an observer that
    // never runs fails the test.
    static bool writtenBeforeTheMessage = true;
    OpenGame(0);
    game.totalPoints = 150;
    // The observer runs when the box is shown and notes whether the record already existed then.
    messageBoxesObserve([](const MessageBoxRecord&) { writtenBeforeTheMessage = std::filesystem::exists("DataG.krm"); });
    GameOver();
    // The observer is detached before the checks, so later boxes do not call it.
    messageBoxesObserve(nullptr);
    EXPECT_FALSE(writtenBeforeTheMessage);
    EXPECT_TRUE(folder.Exists("DataG.krm"));
}
}
