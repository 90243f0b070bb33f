/*
 * Drives textInputDialog and messageBox with input made up by the tests. Each test first queues
 * key presses, typed text, mouse buttons or a close request, then calls the dialog, which consumes
 * that queue and returns the name. Confirming gives the edited text, while Escape or closing gives
 * an empty string; message boxes are only recorded, and the record keeps the latest 64.
 */
#include "media/dialog.h"
#include "media/screen.h"
#include "media/testing.h"

#include <gtest/gtest.h>
#include <string>

namespace {
constexpr int32_t kEnter = 0x1C;
constexpr int32_t kEscape = 0x01;
constexpr int32_t kBackspace = 0x0E;
constexpr int32_t kDelete = 0xD3;
constexpr int32_t kHome = 0xC7;
constexpr int32_t kEnd = 0xCF;
constexpr int32_t kLeft = 0xCB;

// A down event (1) and then an up event (0) make one full keystroke.
void Press(int32_t key)
{
    inputInjectKey(key, 1);
    inputInjectKey(key, 0);
}

class NameDialog : public ::testing::Test {
protected:
    // Each test starts the media layer afresh and stops it afterwards, so input queued in one test
    // does not reach the next.
    void SetUp() override { ASSERT_NE(mediaStart(), 0); }
    void TearDown() override { mediaStop(); }
    static std::string Ask() { return textInputDialog("Playername", "Gebe deinen Spielernamen ein:", "Unknown"); }
};

TEST_F(NameDialog, EnterKeepsTheDefault)
{
    Press(kEnter);
    EXPECT_EQ(Ask(), "Unknown");
}

TEST_F(NameDialog, EscapeGivesNothingEvenAfterTyping)
{
    inputInjectText("abc");
    Press(kEscape);
    EXPECT_EQ(Ask(), "");
}

TEST_F(NameDialog, ClosingGivesNothing)
{
    inputInjectCloseRequest();
    EXPECT_EQ(Ask(), "");
}

TEST_F(NameDialog, EditingKeys)
{
    // The caret starts after "Unknown".
    Press(kBackspace);  // Unknow
    Press(kHome);
    Press(kDelete);        // nknow
    inputInjectText("K");  // Knknow
    Press(kEnd);
    Press(kLeft);
    inputInjectText("-");  // Knkno-w
    Press(kEnter);
    EXPECT_EQ(Ask(), "Knkno-w");
}

TEST_F(NameDialog, TypedTextBecomesWindows1252)
{
    // Seven backspaces erase the default "Unknown". The CJK sign is then dropped rather than
    // stored as "?", so "\x80 " runs straight into "!".
    for (int i = 0; i < 7; ++i) Press(kBackspace);
    inputInjectText("J\xC3\xBCrgen \xE2\x82\xAC \xE4\xB8\x80!");  // ü and € have bytes, the CJK sign has none
    Press(kEnter);
    EXPECT_EQ(Ask(), "J\xFCrgen \x80 !");
}

TEST_F(NameDialog, ClickOnOk)
{
    inputInjectText("X");
    inputInjectMouseButton(1, 1, 150, 80);
    inputInjectMouseButton(1, 0, 150, 80);
    EXPECT_EQ(Ask(), "UnknownX");
}

TEST_F(NameDialog, ReleaseOutsideOkDoesNothing)
{
    // Pressing on OK but releasing elsewhere confirms nothing, so the Escape queued next decides
    // and the result is empty.
    inputInjectMouseButton(1, 1, 150, 80);
    inputInjectMouseButton(1, 0, 20, 110);
    Press(kEscape);
    EXPECT_EQ(Ask(), "");
}

TEST(MessageBoxes, RecordedAndNotShownWithoutADisplay)
{
    ASSERT_NE(mediaStart(), 0);
    messageBoxesClear();
    messageBox("Fehler", "Konnte kein Vollbild erstellen ");
    const auto shown = messageBoxesShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Fehler");
    EXPECT_EQ(shown[0].text, "Konnte kein Vollbild erstellen ");
    // Over an open screen too: returns at once and leaves the screen as it was.
    ASSERT_NE(screenOpen(800, 600, 32, "Vollbild"), 0);
    messageBox("Schade...", "Die feindlichen Truppen haben dein Lager \xFC"
                            "berrannt!\n");
    ASSERT_EQ(messageBoxesShown().size(), 2u);
    EXPECT_EQ(messageBoxesShown()[1].text, "Die feindlichen Truppen haben dein Lager \xFC"
                                           "berrannt!\n");
    EXPECT_EQ(screenActive(), 1);
    // The record keeps the last 64 boxes: a run that shows box after box does not grow it.
    for (int i = 0; i < 100; ++i) messageBox("Fehler", std::to_string(i));
    ASSERT_EQ(messageBoxesShown().size(), 64u);
    EXPECT_EQ(messageBoxesShown().front().text, "36");
    EXPECT_EQ(messageBoxesShown().back().text, "99");
    mediaStop();
}
}
