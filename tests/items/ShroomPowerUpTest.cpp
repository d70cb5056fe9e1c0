// The shroom's duration on a real level: a second shroom stacks onto the
// running one, and paused time does not count.
#include "items/ShroomPowerUp.h"
#include "bots/BotsDebug.h"
#include "bots/BotsTestFixture.h"

namespace orbit_test {
namespace {

class ShroomPowerUpTest : public BotsFixture {
protected:
    // Bots stay awake so that power-ups act on them, but sense no contacts, so nothing is picked
    // up by touch.
    void startStill(LevelRow row) {
        // The spawner places nothing: the test hands out every power-up.
        startStillMatch(row, {.spawnerOff = true, .botsAwake = true, .botsSenseContacts = false});
    }
    // Returns the first shroom acting on the bot, or null when none does. The bot's list can hold
    // other kinds, hence the cast.
    static ShroomPowerUp* heldShroom(Bot& b) {
        for (HeldPowerUp* p : b.ActivePowerUps)
            if (auto* s = dynamic_cast<ShroomPowerUp*>(p))
                return s;
        return nullptr;
    }
};

TEST_F(ShroomPowerUpTest, ASecondShroomAddsItsDurationToTheRunningOne) {
    LevelRow row;
    row.goal = eLevelGoal::collectShrooms;
    row.goalAmount = 10;
    row.shroomsAmount = 2;
    startStill(row);
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "shroom"));
    runSeconds(0.5);
    ShroomPowerUp* first = heldShroom(b);
    ASSERT_NE(first, nullptr);
    // Copied, because the second shroom changes endTime on this same object.
    const double firstEnd = first->endTime;
    runSeconds(2.0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "shroom"));
    runSeconds(0.3);
    EXPECT_EQ(b.ActivePowerUps.size(), 1u) << "one shroom acts";
    // The 8 s go onto the old end. A restart at the second pickup would end only about 2.5 s after
    // firstEnd, as the two were given 2.5 s apart.
    EXPECT_NEAR(first->endTime, firstEnd + 8.0, 1e-6);
    EXPECT_EQ(pool().restingCount(ObjectPooler::kShrooms), 1) << "the second went back at once";
    EXPECT_EQ(b.levelGoalScore(), 2) << "both count for the goal";
    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 20.0));
    EXPECT_NEAR(now(), firstEnd + 8.0, 0.05);
    // Leaves time after the effect's end for the bot to shrink back to its normal scale of 10.
    runSeconds(0.3);
    EXPECT_NEAR(b.transform().localScale().x, 10.f, 1e-4f);
    EXPECT_FALSE(b.inRageMode);
}

TEST_F(ShroomPowerUpTest, APauseLengthensTheShroomInGameTime) {
    LevelRow row;
    startStill(row);
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "shroom"));
    runSeconds(0.5);
    ShroomPowerUp* shroom = heldShroom(b);
    ASSERT_NE(shroom, nullptr);
    const double plannedEnd = shroom->endTime;
    runSeconds(1.0);
    levelManager()->OnPauseAfterPlayTime();
    runSeconds(5.0);
    levelManager()->ResumeGameAfterPause();
    // The 5 s pause moves the end by the same 5 s, so the shroom keeps the play time it had left.
    EXPECT_NEAR(shroom->endTime, plannedEnd + 5.0, 0.02);
    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 20.0));
    EXPECT_NEAR(now(), plannedEnd + 5.0, 0.05);
}

} // namespace
} // namespace orbit_test
