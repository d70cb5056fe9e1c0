// A dead worm leaves one food point per lost part, however long its tail, up
// to the 1,000 points of the "Points" pool; the timer keeps only its own
// share of the pool on the surface.
#include <gtest/gtest.h>

#include "bots/BotsDebug.h"
#include "items/PointsGenerator.h"
#include "platform/core/GameObject.h"
#include "ui/ScreensFixture.h"

namespace {

class DeadTailFoodTest : public orbit_test::ScreensFixture {
protected:
    int foodOut() {
        int n = 0;
        for (engine::GameObject* g : world().findGameObjectsWithTag("Point"))
            if (g->activeInHierarchy())
                ++n;
        return n;
    }
    int tailOf(int bot) { return BotsDebug::BotsState().at(static_cast<size_t>(bot)).tail; }
};

TEST_F(DeadTailFoodTest, ALongDeadTailLeavesAPointPerPartBesideTheTimersFood) {
    // The timer fills its share of the surface quickly.
    setGeneralSettings({{"placePointsInterval", 0.01}});
    ASSERT_TRUE(bootToLevel(1, 2));
    runSeconds(0.5);
    ASSERT_TRUE(press("StartGameButton"));
    runSeconds(5.0);
    if (BotsDebug::BotsState().empty() || !BotsDebug::BotsState()[0].alive)
        GTEST_SKIP() << "the bot died early";
    PointsGenerator& generator = *PointsGenerator::Instance.get();
    EXPECT_LE(generator.TimerPointsOut(), PointsGenerator::kTimerPointsCap) << "the timer's share, no more";
    EXPECT_GT(generator.TimerPointsOut(), PointsGenerator::kTimerPointsCap - 30);
    for (int i = 0; i < 62; ++i)
        ASSERT_TRUE(BotsDebug::GiveItemToBot(0, "food3"));
    runSeconds(1.0);
    const int parts = tailOf(0);
    ASSERT_GE(parts, 180);
    const int before = foodOut();
    ASSERT_TRUE(BotsDebug::KillBot(0));
    runSeconds(3.0);
    EXPECT_GE(generator.TailPointsOut(), parts - 2) << "one point per lost part (a few may be eaten at once)";
    EXPECT_GE(foodOut(), before + parts - 10) << "none of the dead tail's food vanished";
    EXPECT_LE(foodOut(), 1000);
}

TEST_F(DeadTailFoodTest, PastThePoolTheNewestLostPartsTakeThePlaceOfTheOldestFood) {
    setGeneralSettings({{"placePointsInterval", 0.01}});
    ASSERT_TRUE(bootToLevel(1, 2));
    runSeconds(0.5);
    ASSERT_TRUE(press("StartGameButton"));
    runSeconds(5.0);
    PointsGenerator& generator = *PointsGenerator::Instance.get();
    const int timerBefore = generator.TimerPointsOut();
    ASSERT_GT(timerBefore, 100);
    // Far more lost parts than the pool holds, all at once (as a few long
    // tails dying together would leave).
    const glm::vec3 where = generator.GetRandomPosRotOnSurface(false).position;
    for (int i = 0; i < 1200; ++i)
        generator.PlacePointOnPosition(where, glm::quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_EQ(foodOut(), 1000) << "the surface holds the pool, no more";
    EXPECT_EQ(generator.TimerPointsOut(), 0) << "the timer's points made room first";
    EXPECT_EQ(generator.TailPointsOut(), 1000) << "then the oldest lost parts' points";
    runSeconds(1.0);
    EXPECT_LE(generator.TimerPointsOut() + generator.TailPointsOut(), 1000);
}

} // namespace
