// A whole game played frame by frame with a fixed random seed: first by a simple player that
// shoots four enemies and then lets the camp be overrun, while its input is recorded; then the
// recording is replayed from a fresh start and must give the same record file.
#include "common/codec.h"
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

    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = record.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(DecodeText(record.substr(at, end - at), codecKey));
    EXPECT_EQ(lines, (std::vector<std::string>{"Rekord", "4", "600", "1", "1"}));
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
}
