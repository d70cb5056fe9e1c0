// The debug operations the control protocol calls, on a real level.
#include "bots/BotsDebug.h"
#include "bots/BotsTestFixture.h"
#include "stats/PlayerTracker.h"

namespace orbit_test {
namespace {

// Calls the BotsDebug operations directly on a started match and compares what they report with
// the bots, pools and statistics themselves. A gift is not instant: the item flies to its receiver
// first, so the tests run 0.3 s between giving it and checking the credit. Bots are addressed by
// their spawn index, which stays valid after a death.
class BotsDebugTest : public BotsFixture {
protected:
    // The spawner is off and the bots do not sense contacts, so scores, tails and surface counts
    // change through the debug calls alone.
    void startStill(LevelRow row = {}) {
        startStillMatch(row, {.spawnerOff = true, .botsAwake = true, .botsSenseContacts = false});
    }
};

TEST_F(BotsDebugTest, KillABotByItsSpawnNumber) {
    startStill();
    std::string error;
    EXPECT_TRUE(BotsDebug::KillBot(1, &error));
    EXPECT_TRUE(bot(1).IsDead());
    EXPECT_FALSE(BotsDebug::KillBot(1, &error));
    EXPECT_NE(error.find("already dead"), std::string::npos);
    // With three bots the valid numbers are 0 to 2, so 3 is the first one past the end.
    EXPECT_FALSE(BotsDebug::KillBot(3, &error));
    EXPECT_FALSE(BotsDebug::KillBot(-1, &error));
    // The count still includes bot 1, which is dead by now; numbers do not shift when a bot dies.
    EXPECT_EQ(BotsDebug::BotCount(), 3);
}

TEST_F(BotsDebugTest, GiftsAreCreditedAsRealPickUps) {
    LevelRow row;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    struct Case {
        const char* item;
        int worth;
    };
    Bot& b = bot(0);
    // The running score the bot should have: 1 after food1, 3 after food2 and 6 after food3.
    int total = 0;
    for (const Case& c : {Case{"food1", 1}, Case{"food2", 2}, Case{"food3", 3}}) {
        SCOPED_TRACE(c.item);
        const int parts = b.tail->PartsCount();
        ASSERT_TRUE(BotsDebug::GiveItemToBot(0, c.item));
        EXPECT_EQ(b.levelGoalScore(), total) << "not before the flight ends";
        runSeconds(0.3);
        total += c.worth;
        EXPECT_EQ(b.levelGoalScore(), total);
        EXPECT_EQ(b.tail->PartsCount(), parts + c.worth);
    }
    // The player's pick-ups reach its statistics too.
    PlayerTracker& tracker = PlayerTracker::GetTracker("PLAYER");
    // The match's counts of the process-wide tracker, before the gifts.
    const int food = tracker.LevelStats().CollectedFood();
    const int swords = tracker.LevelStats().CollectedSword();
    ASSERT_TRUE(BotsDebug::GiveItem(player(), "food3"));
    ASSERT_TRUE(BotsDebug::GiveItem(player(), "sword"));
    runSeconds(0.3);
    // The tracker outlives a match, so only the difference counts: food3 adds 3 to the food, not 1
    // for a single item.
    EXPECT_EQ(tracker.LevelStats().CollectedFood(), food + 3);
    EXPECT_EQ(tracker.LevelStats().CollectedSword(), swords + 1);
    // The three points come from the food; the sword adds nothing to a collectPoints score.
    EXPECT_EQ(player().levelGoalScore(), 3);
    EXPECT_TRUE(player().hasActivePowerUpOfKind(PowerUpKind::sword));

    std::string error;
    EXPECT_FALSE(BotsDebug::GiveItemToBot(0, "cake", &error));
    EXPECT_NE(error.find("unknown item"), std::string::npos);
    EXPECT_FALSE(BotsDebug::GiveItemToBot(7, "food1", &error));
    b.Die();
    EXPECT_FALSE(BotsDebug::GiveItemToBot(0, "food1", &error));
}

TEST_F(BotsDebugTest, APowerUpIsLentWhenItsPoolHasNoneLeft) {
    LevelRow row;
    // With no swords in the pool, the gift below has to come from outside it.
    row.swordsAmount = 0;
    startStill(row);
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.3);
    ASSERT_TRUE(b.hasActivePowerUpOfKind(PowerUpKind::sword));
    // A sword that a bot is holding is active but does not count as lying on the surface.
    EXPECT_EQ(BotsDebug::PowerUpsOnSurface().sword, 0);
    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 10.0));
    runFrames(2);
    EXPECT_TRUE(BasePowerUp::EnabledPowerUps().empty()) << "the lent sword is gone once used";
    EXPECT_EQ(world().find("Sword"), nullptr);
}

TEST_F(BotsDebugTest, TheStateOfTheBotsAndOfThePowerUpsOnTheSurface) {
    startStill();
    bot(2).Die();
    const auto states = BotsDebug::BotsState();
    ASSERT_EQ(states.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].name, bot(i).botName);
        EXPECT_EQ(states[i].alive, i != 2);
        EXPECT_EQ(states[i].tail, bot(i).tail->PartsCount());
        EXPECT_EQ(states[i].position, bot(i).transform().position());
    }
    // Far above the level, and below it for -far, so that nobody picks these items up while they
    // are counted.
    const glm::vec3 far(0.f, 40.f, 0.f);
    pool().SpawnFromPool(ObjectPooler::kSwords, far, glm::quat(1.f, 0.f, 0.f, 0.f));
    pool().SpawnFromPool(ObjectPooler::kShrooms, far, glm::quat(1.f, 0.f, 0.f, 0.f));
    pool().SpawnFromPool(ObjectPooler::kShrooms, -far, glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_TRUE(BotsDebug::GiveItem(bot(0), "dig"));
    const PowerUpCounts counts = BotsDebug::PowerUpsOnSurface();
    EXPECT_EQ(counts.sword, 1);
    EXPECT_EQ(counts.shroom, 2);
    EXPECT_EQ(counts.dig, 1) << "still flying to the bot";
    runSeconds(0.3);
    // The flight is over and the bot has taken the item, so it has left the surface count.
    EXPECT_EQ(BotsDebug::PowerUpsOnSurface().dig, 0);
}

} // namespace
} // namespace orbit_test
