// The autopilot steering the player's worm in real matches.
#include "bots/BotsTestFixture.h"
#include "platform/services/Random.h"
#include "stats/PlayerTracker.h"

namespace orbit_test {
namespace {

class AutopilotTest : public BotsFixture {};

// Switching on twice followed by off once must still bring back the first joystick. The repeated
// call may therefore not store the autopilot as the one to return to.
TEST_F(AutopilotTest, SwitchingItOnMakesItTheJoystickAndOffGivesTheOldOneBack) {
    engine::Joystick* before = &engine::Joystick::current();
    Autopilot::setAutopilot(true);
    EXPECT_TRUE(Autopilot::autopilotOn());
    EXPECT_EQ(&engine::Joystick::current(), &Autopilot::shared());
    Autopilot::setAutopilot(true);
    Autopilot::setAutopilot(false);
    EXPECT_FALSE(Autopilot::autopilotOn());
    EXPECT_EQ(&engine::Joystick::current(), before);
}

TEST_F(AutopilotTest, TheWormEatsItsWayThroughAMatchAlone) {
    LevelRow row;
    row.botAmount = 0;
    row.goal = eLevelGoal::collectPoints;
    // A goal of 1000 is far beyond what 40 seconds of eating can reach, so the match is still in
    // its game stage when the last check looks.
    row.goalAmount = 1000;
    ASSERT_TRUE(bootMatch(row));
    setAutopilot(true);
    runSeconds(40.0);
    EXPECT_FALSE(player().IsDead());
    EXPECT_GE(player().levelGoalScore(), 10) << "it goes for the food";
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
}

TEST_F(AutopilotTest, AMatchWithBotsPlaysOut) {
    LevelRow row;
    row.botAmount = 5;
    row.splatoonMode = true;
    int finished = 0;
    for (int run = 0; run < 3; ++run) {
        if (run > 0)
            restartSession();
        // Seeded with 100, 101 and 102 before the level boots, so each run draws its own
        // repeatable sequence from the start.
        engine::Random::seed(100 + run);
        ASSERT_TRUE(bootMatch(row));
        setAutopilot(true);
        runUntil([this] { return levelManager()->LevelStage() == eLevelStage::levelEnd; }, 240.0);
        // A run that uses up its 240 seconds is only left uncounted; one finished match out of
        // three is enough.
        finished += levelManager()->LevelStage() == eLevelStage::levelEnd ? 1 : 0;
        // The worm lived through a good part of the match and ate on the way.
        EXPECT_GT(now(), 15.0);
        EXPECT_GT(PlayerTracker::GetTracker("PLAYER").LevelStats().CollectedFood(), 3);
    }
    EXPECT_GE(finished, 1) << "matches come to an end";
}

} // namespace
} // namespace orbit_test
