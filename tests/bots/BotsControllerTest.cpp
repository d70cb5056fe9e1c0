// The bots controller on real levels: how many bots a row gets, where they
// start, when they set up, and the win by elimination.
#include <set>

#include "bots/BotsTestFixture.h"
#include "ui/Leaderboard.h"

namespace orbit_test {
namespace {

// Each test boots a real level from a LevelRow that sets the number of bots, then reads the
// outcome from spawned(), BotsController::Instance and the level stage. Where time passes or kills
// are counted, the player is frozen, and in the elimination test the bots are too, so that the
// deaths come from the test's own Die() calls.
class BotsControllerTest : public BotsFixture {};

TEST_F(BotsControllerTest, ARowAskingForMoreThan21BotsGets21AndAWarning) {
    LevelRow row;
    row.botAmount = 25;
    ASSERT_TRUE(bootMatch(row)) << logText();
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "asks for 25 bots"));
    ASSERT_EQ(spawned().size(), 21u);
    EXPECT_EQ(BotsController::Instance->botAmount, 21);
    std::set<int> layers;
    for (Bot* b : spawned()) {
        const int layer = b->gameObject().layer();
        layers.insert(layer);
        // Layers 11 to 31 are exactly 21 values, so 21 distinct layers inside this range give each
        // bot a layer of its own.
        EXPECT_GE(layer, 11);
        EXPECT_LE(layer, 31);
        EXPECT_EQ(b->maskForThisBot & b->thisBotLayer, 0u) << "a bot does not see itself";
        // Every other bot's layer, the player's tail and the power-ups.
        EXPECT_EQ(__builtin_popcount(b->maskForThisBot), 23) << "20 other bots, the player, food, power-ups";
    }
    EXPECT_EQ(layers.size(), 21u);
}

TEST_F(BotsControllerTest, BotsStartAwayFromThePlayerAndSetUpOneAfterAnother) {
    LevelRow row;
    row.botAmount = 5;
    useLevelRow(row);
    // Booting and starting are separate steps here, so that the player's position and the clock
    // can be read just before the match starts.
    ASSERT_TRUE(bootLevel());
    const glm::vec3 playerAt = player().transform().position();
    levelManager()->StartLevel();
    const double start = now();
    ASSERT_EQ(spawned().size(), 5u);
    for (Bot* b : spawned())
        EXPECT_GE(glm::distance(b->transform().position(), playerAt), 8.f - 0.5f);
    EXPECT_EQ(BotsController::Instance->aliveBots.size(), 5u);
    // Zero stands for not yet set up; the first frame that finds a bot inited writes its time, and
    // later frames leave it alone.
    double initedAt[5] = {0, 0, 0, 0, 0};
    bool boardStarted = false;
    double boardAt = 0;
    Leaderboard* board = Leaderboard::Instance.get();
    ASSERT_NE(board, nullptr);
    while (now() < start + 1.0) {
        runFrames(1);
        for (int i = 0; i < 5; ++i)
            if (initedAt[i] == 0 && bot(i).inited)
                initedAt[i] = now() - start;
        if (!boardStarted && !board->_namesAndScores.empty()) {
            boardStarted = true;
            boardAt = now() - start;
        }
    }
    // Bot 1 is due at 0.1 s and bot 5 at 0.5 s, when the board fills too; polling once a frame can
    // see either up to a frame late.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(initedAt[i], 0.1 * (i + 1), kFrame + 1e-6) << "bot " << i + 1;
    ASSERT_TRUE(boardStarted);
    EXPECT_NEAR(boardAt, 0.5, kFrame + 1e-6);
}

TEST_F(BotsControllerTest, ALevelWithNoBotsSpawnsNoneAndIsNotWonByElimination) {
    LevelRow row;
    row.botAmount = 0;
    ASSERT_TRUE(bootMatch(row));
    EXPECT_TRUE(spawned().empty());
    freezePlayer();
    runSeconds(3.0);
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
}

TEST_F(BotsControllerTest, KillingEveryBotWinsAMatchWhoseGoalIsToCollect) {
    LevelRow row;
    row.botAmount = 3;
    row.goal = eLevelGoal::collectSwords;
    row.goalAmount = 5;
    ASSERT_TRUE(bootMatch(row));
    freezePlayer();
    for (Bot* b : spawned())
        freeze(*b);
    LevelLinksRecorder recorder;
    // The stage must still be game before the third death; only that one ends the level, with none
    // of the five swords collected.
    for (Bot* b : spawned()) {
        EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
        b->Die();
    }
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::levelEnd);
    EXPECT_TRUE(BotsController::Instance->aliveBots.empty());
    runSeconds(2.0);
    EXPECT_EQ(recorder.count("win"), 1);
}

} // namespace
} // namespace orbit_test
