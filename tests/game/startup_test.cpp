#include "common/codec.h"
#include "game/fire_lock.h"
#include "game_fixture.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {
constexpr int32_t kEnter = 0x1C;

void Press(int32_t key)
{
    inputInjectKey(key, 1);
    inputInjectKey(key, 0);
}

using StartUpTest = GameTest;

// The first line of "Data.krm" as scrambled text, or no file at all.
struct SettingCase {
    const char* name;
    bool fileExists;
    const char* firstLine;
    int32_t screenMode, width, height, enemySpeed;
};

TEST_F(StartUpTest, FirstSettingsLineChoosesTheScreen)
{
    const SettingCase cases[] = {
        {"zero", true, "0", 800600, 800, 600, 1},
        {"one", true, "1", 1024768, 1024, 768, 1},
        {"two", true, "2", 16801050, 1680, 1050, 2},
        {"empty line", true, "", 800600, 800, 600, 1},
        {"blank before the digit", true, " 1", 1024768, 1024, 768, 1},
        {"letters after the digit", true, "1abc", 1024768, 1024, 768, 1},
        {"hexadecimal two", true, "$2", 16801050, 1680, 1050, 2},
        {"out of range", true, "7", 800600, 800, 600, 1},
        {"negative", true, "-1", 800600, 800, 600, 1},
        {"missing file", false, "", 800600, 800, 600, 1},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("Data.krm");
        if (c.fileExists) WriteSettings(folder, c.firstLine);
        const ScreenChoice choice = ScreenForSetting(ReadScreenSetting());
        EXPECT_EQ(choice.screenMode, c.screenMode);
        EXPECT_EQ(choice.width, c.width);
        EXPECT_EQ(choice.height, c.height);
        EXPECT_EQ(choice.enemySpeed, c.enemySpeed);
    }
}

TEST_F(StartUpTest, OnlyTheFirstLineCounts)
{
    // A file without a line end, and one whose later lines would choose another screen.
    folder.WriteText("Data.krm", EncodeText("1", codecKey));
    EXPECT_EQ(ReadScreenSetting(), 1);
    folder.WriteText("Data.krm", ScrambledLines({"0", "2"}));
    EXPECT_EQ(ReadScreenSetting(), 0);
}

TEST_F(StartUpTest, NameSettingsScreenMediaAndStartLock)
{
    WriteSettings(folder, "2");
    inputInjectText("Ann");
    Press(kEnter);
    ASSERT_EQ(StartUp(), 1);
    EXPECT_EQ(game.playerName, "UnknownAnn");
    EXPECT_EQ(screenWidth(), 1680);
    EXPECT_EQ(screenHeight(), 1050);
    EXPECT_EQ(screenMode, 16801050);
    EXPECT_EQ(game.enemySpeed, 2);
    EXPECT_TRUE(messageBoxesShown().empty());

    // Every image and both sounds are there; the white-keyed ones drop white.
    for (int32_t image : {game.enemyImage, game.backgroundImage, game.crosshairImage, menuImages.menuBackground,
                          menuImages.pointer, menuImages.quitPanel, menuImages.returnButton, menuImages.offButtonShine})
        EXPECT_NE(spriteExists(image), 0);
    EXPECT_EQ(spriteView(menuImages.pointer).colorKey, pixelOfColor(colorRgb(255, 255, 255)));
    EXPECT_EQ(spriteView(game.crosshairImage).colorKey, pixelOfColor(colorRgb(255, 255, 255)));
    EXPECT_EQ(spriteView(game.backgroundImage).colorKey, pixelOfColor(0));
    EXPECT_EQ(soundPlay(kHitSound), 1);
    EXPECT_EQ(soundPlay(kReloadSound), 1);

    EXPECT_EQ(game.lives, 5);
    EXPECT_EQ(game.shotDamage, 35);
    EXPECT_EQ(game.spawnCountdown, 100);
    EXPECT_TRUE(game.enemies.empty());
    // The start-up lock: three periods of 500 ms.
    EXPECT_EQ(FireReady(), 0);
    clockAdvance(500);
    clockAdvance(500);
    clockAdvance(499);
    EXPECT_EQ(FireReady(), 0);
    clockAdvance(1);
    EXPECT_EQ(FireReady(), 1);
}

TEST_F(StartUpTest, EscapeInTheDialogGivesAnEmptyNameAndGoesOn)
{
    Press(0x01);
    ASSERT_EQ(StartUp(), 1);
    EXPECT_EQ(game.playerName, "");
    EXPECT_EQ(screenWidth(), 800);  // no settings file: the smallest screen
}

TEST_F(StartUpTest, EscapeHeldAsTheScreenOpensEndsBeforeAnyImage)
{
    WriteSettings(folder, "1");
    Press(kEnter);
    inputInjectKey(0x01, 1);
    EXPECT_EQ(StartUp(), 0);
    EXPECT_EQ(game.backgroundImage, 0);
    EXPECT_EQ(menuImages.menuBackground, 0);
}

TEST_F(StartUpTest, AScreenThatCannotOpenIsReportedAndEndsTheGame)
{
    mediaStop();  // without the media system no screen can open
    EXPECT_EQ(OpenGameScreen(ScreenForSetting(2)), 0);
    ASSERT_EQ(messageBoxesShown().size(), 1u);
    EXPECT_EQ(messageBoxesShown()[0].title, "Fehler");
    EXPECT_EQ(messageBoxesShown()[0].text, "Konnte kein Vollbild erstellen ");
    EXPECT_EQ(screenMode, 16801050);
}

// Sets or removes environment variables for its life and puts them back afterwards.
class ScopedEnvironment {
public:
    void Unset(const char* name)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old != nullptr ? old : ""});
        unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (const Saved& s : saved_) {
            if (s.was) setenv(s.name, s.value.c_str(), 1);
            else unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool was;
        std::string value;
    };
    std::vector<Saved> saved_;
};

// Started outside a desktop session, SDL falls back on its offscreen driver, where the name
// dialog would wait unseen for ever: the game says why on standard error and ends.
TEST(StartUpWithoutDisplay, SaysSoOnStandardErrorAndEnds)
{
    WorkFolder folder;
    WriteGameFiles(folder);
    ScopedEnvironment environment;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) environment.Unset(name);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(StartUp(), 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("KROM: no display found"), std::string::npos) << said;
    EXPECT_EQ(mediaHasDisplay(), 0);
    EXPECT_EQ(screenWidth(), 0);
    EXPECT_EQ(game.enemyImage, 0);
    mediaStop();
}

// A driver asked for by name is taken as it is: the tests run on the dummy driver.
TEST(StartUpWithoutDisplay, AChosenDriverCounts)
{
    ASSERT_NE(mediaStart(), 0);
    EXPECT_EQ(mediaHasDisplay(), 1);
    mediaStop();
    EXPECT_EQ(mediaHasDisplay(), 0);
}
}
