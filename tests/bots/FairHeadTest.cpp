// Fair contacts through a real level: the player's deadly head is as large as
// a bot's whatever the magnet does to its eating reach, and food no longer
// hides a power-up from a bot's evasion ray.
#include <gtest/gtest.h>

#include "actors/Player.h"
#include "bots/BaseMovementBrain.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "items/ObjectPooler.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "ui/ScreensFixture.h"

namespace {

class FairHeadTest : public orbit_test::ScreensFixture {
protected:
    Player& player() { return *Player::Instance.get(); }
    Bot& firstBot() { return *BotsController::Instance.get()->aliveBots.front(); }
    void playLevelTwo() {
        ASSERT_TRUE(bootToLevel(1, 2));
        runSeconds(0.5);
        ASSERT_TRUE(press("StartGameButton"));
        runSeconds(0.5);
        ASSERT_FALSE(BotsController::Instance.get()->aliveBots.empty());
    }
};

TEST_F(FairHeadTest, WithTheMagnetABotsContactRayStillFindsOnlyTheSmallDeadlyHead) {
    playLevelTwo();
    player().SetEatTriggerRadius(4.f);
    runFrames(2);
    const engine::Transform& t = player().transform();
    Bot& bot = firstBot();
    // A bot 2.5, then 1.5 units ahead of the player, looking at its head.
    for (float ahead : {2.5f, 1.5f}) {
        SCOPED_TRACE(ahead);
        const glm::vec3 from = t.position() + t.forward() * ahead;
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::raycast(from, t.position() - from, hit, 5.f, bot.maskForThisBot, true));
        ASSERT_NE(hit.gameObject(), nullptr);
        EXPECT_EQ(hit.gameObject(), &player().gameObject())
            << "the first hit is the head itself, not its reach";
        EXPECT_GT(hit.distance, ahead - 0.5f) << "the deadly head is about 0.35 units across";
        EXPECT_LT(hit.distance, ahead);
        EXPECT_TRUE(bot.ProcessHit(hit));
        EXPECT_FALSE(bot.IsDead()) << "a bot " << ahead << " units away is out of the head's reach";
    }
}

TEST_F(FairHeadTest, FoodInFrontDoesNotHideAPowerUpFromTheEvasionRay) {
    playLevelTwo();
    Bot& bot = firstBot();
    const engine::Transform& t = bot.transform();
    ObjectPooler& pools = *ObjectPooler::Instance.get();
    bot.ai->setCanMove(false);
    engine::GameObject* sword =
        pools.SpawnFromPool(ObjectPooler::kSwords, t.position() + t.forward() * 2.0f, t.rotation());
    ASSERT_NE(sword, nullptr);
    runFrames(1);
    ASSERT_NE(bot.mb, nullptr);
    bot.mb->CheckEvadePowerUp();
    ASSERT_EQ(bot.mb->powerUpToEvadeHit.gameObject(), sword) << "the evasion ray sees the sword";
    // A food point between them, its collider (a quarter unit below the point)
    // on the ray's line.
    engine::GameObject* food = pools.SpawnFromPool(
        ObjectPooler::kPoints, t.position() + t.forward() * 1.0f + t.up() * 0.25f, t.rotation());
    ASSERT_NE(food, nullptr);
    runFrames(1);
    engine::RaycastHit anything;
    ASSERT_TRUE(engine::Physics::raycast(t.position(), t.forward(), anything, 5.f, bot.maskForThisBot, true));
    ASSERT_EQ(anything.gameObject(), food) << "the food lies in front of the sword";
    bot.mb->CheckEvadePowerUp();
    EXPECT_EQ(bot.mb->powerUpToEvadeHit.gameObject(), sword) << "it still sees the sword behind the food";
}

} // namespace
