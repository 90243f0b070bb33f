// A whole game played frame by frame with a fixed random seed: first by a simple player that
// shoots four enemies and then lets the camp be overrun, while its input is recorded; then the
// recording is replayed from a fresh start and must give the same record file.
#include "game/game_over.h"
#include "game/round.h"
#include "game_fixture.h"

namespace {
struct FrameInput {
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t button = 0;
};

constexpr uint32_t kSeed = 20240611;
constexpr int32_t kKillsWanted = 4;
constexpr int kFrameLimit = 20000;

// Input the player gives before a frame: aim at the oldest enemy on the screen and hold the
// button until four are down.
FrameInput PlayerInput()
{
    for (const Enemy& e : game.enemies) {
        if (e.x < 0 || e.hitPoints < 1) continue;
        if (game.kills >= kKillsWanted) break;
        return {e.x + e.speed + 5 - mouseX(), e.y + 10 - mouseY(), 1};
    }
    return {0, 0, 0};
}

class ReplayTest : public GameTest {
protected:
    void StartGame()
    {
        OpenGame(0);
        randomSeed(kSeed);
        game.playerName = "Rekord";
        RoundBegin();
    }

    // Plays until the game is over; next gives each frame's input. Returns the frames played.
    template <class Next>
    int Play(Next next)
    {
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            const FrameInput in = next(frame);
            inputInjectMouseMotion(in.dx, in.dy);
            inputInjectMouseButton(1, in.button);
            if (RoundFrame() == RoundStep::GameOver) {
                GameOver();
                return frame + 1;
            }
        }
        ADD_FAILURE() << "the game did not end";
        return kFrameLimit;
    }

    // A fresh program: media, input, clock and state as at start-up.
    void Restart()
    {
        DrainTimers();
        mediaStop();
        game = GameState{};
        GameTest::SetUp();
    }
};

TEST_F(ReplayTest, RecordedPlayGivesTheSameRecordFile)
{
    StartGame();
    std::vector<FrameInput> recording;
    const int frames = Play([&](int) { return recording.emplace_back(PlayerInput()); });
    const std::string record = folder.Read("DataG.krm");

    EXPECT_EQ(DecodedLines(record), (std::vector<std::string>{"Rekord", "4", "600", "1", "1"}));
    ASSERT_EQ(messageBoxesShown().size(), 1u);
    EXPECT_EQ(messageBoxesShown()[0].text, GameOverText(4, 600));
    // Two groups went by untouched but for one kill, a third and one of a fourth reached the camp.
    EXPECT_GT(frames, 102 + 3 * 502);

    Restart();
    std::filesystem::remove("DataG.krm");
    StartGame();
    const int replayed = Play([&](int frame) {
        return frame < static_cast<int>(recording.size()) ? recording[static_cast<std::size_t>(frame)] : FrameInput{};
    });
    EXPECT_EQ(replayed, frames);
    EXPECT_EQ(folder.Read("DataG.krm"), record);
}

// The second player holds U for the whole game and shoots, oldest first, every enemy spawned in
// the round's first 3000 frames; later ones it lets pass. Enemies carry the frame before which
// they appeared in their unused reserved field, which only this player reads.
constexpr int kShootingFrames = 3000;

FrameInput SpawnWindowPlayer(int frame)
{
    for (Enemy& e : game.enemies)
        if (e.reserved == 0) e.reserved = frame;
    for (const Enemy& e : game.enemies) {
        if (e.reserved > kShootingFrames || e.x < 0 || e.hitPoints < 1) continue;
        return {e.x + e.speed + 5 - mouseX(), e.y + 10 - mouseY(), 1};
    }
    return {0, 0, 0};
}

// What that play must end with, worked out from the rules rather than from a recording:
// - groups of three spawn in frames 102, 604, 1106, 1608, 2110 and 2612 (100 frames of
//   countdown, then every 501 + 1): 18 enemies inside the 3000 frames, the next in frame 3114;
// - each needs 3 hits of 35 against 100 hit points (2 of 55 after the upgrade), and a group
//   walks 1050 frames to the camp: time enough for all 18 to be shot down, one kill per frame;
// - the 17th kill gives 17 x 150 = 2550 > 2500 progress: level 2; with U held the same frame
//   buys weapon level 2 for 2000 of the 17 x 175 = 2975 points: score 975, next cost 3000;
// - the 18th kill, at level 2, gives 2 x 25 + 150 = 200: score 1175; total 18 x 150 = 2700;
// - the groups of frames 3114 and 3616 walk into the camp: 6 lives gone, game over.
TEST_F(ReplayTest, RecordedPlayEndsAsTheRulesSay)
{
    StartGame();
    inputInjectKey(kKeyU, 1);
    std::vector<FrameInput> recording;
    const int frames = Play([&](int frame) { return recording.emplace_back(SpawnWindowPlayer(frame + 1)); });

    EXPECT_EQ(game.kills, 18);
    EXPECT_EQ(game.totalPoints, 2700);
    EXPECT_EQ(game.level, 2);
    EXPECT_EQ(game.weaponLevel, 2);
    EXPECT_EQ(game.shotDamage, 55);
    EXPECT_EQ(game.score, 1175);
    EXPECT_EQ(game.upgradeCost, 3000);
    EXPECT_EQ(game.lives, -1);
    // The last of the frame-3616 group reaches the camp 802 to 1052 frames after its spawn.
    EXPECT_GE(frames, 3616 + 802);
    EXPECT_LE(frames, 3616 + 1052);
    const std::string record = folder.Read("DataG.krm");
    EXPECT_EQ(DecodedLines(record), (std::vector<std::string>{"Rekord", "18", "2700", "2", "2"}));
    ASSERT_EQ(messageBoxesShown().size(), 1u);
    EXPECT_EQ(messageBoxesShown()[0].text, GameOverText(18, 2700));

    // The recording, replayed from a fresh start, ends the same.
    Restart();
    std::filesystem::remove("DataG.krm");
    StartGame();
    inputInjectKey(kKeyU, 1);
    const int replayed = Play([&](int frame) {
        return frame < static_cast<int>(recording.size()) ? recording[static_cast<std::size_t>(frame)] : FrameInput{};
    });
    EXPECT_EQ(replayed, frames);
    EXPECT_EQ(folder.Read("DataG.krm"), record);
}
}
