// The bot as an actor on a real level: eating by the mouth's rule, the speed
// rule with swords and plume boosts, the goal score, death and the dig.
#include <cmath>

#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "bots/BotsDebug.h"
#include "bots/BotsTestFixture.h"
#include "items/PoolObject.h"
#include "items/SwordPowerUp.h"
#include "platform/graphics/Renderers.h"
#include "ui/Leaderboard.h"

namespace orbit_test {
namespace {

class BotTest : public BotsFixture {
protected:
    void startStill(LevelRow row = {}) { startStillMatch(row); }
    // A food point of that size at an offset from the bot's head (forward, right).
    engine::GameObject* foodAt(Bot& b, float ahead, float side, float scale = 1.f) {
        const engine::Transform& tr = b.transform();
        engine::GameObject* food = pool().SpawnFromPool(
            ObjectPooler::kPoints, tr.position() + tr.forward() * ahead + tr.right() * side, tr.rotation());
        if (food)
            food->transform().setLocalScale(scale);
        return food;
    }
};

TEST_F(BotTest, APointIsEatenOnlyWhenItLiesAheadOfTheMouth) {
    LevelRow row;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    Bot& b = bot(0);
    const int parts = b.tail->PartsCount();
    struct Case {
        const char* name;
        float ahead, side;
        bool eaten;
    };
    const Case cases[] = {{"behind", -0.4f, 0.f, false},
                          {"beside", 0.f, 0.4f, false},
                          {"just short of the mouth", 0.29f, 0.f, false},
                          {"ahead", 0.45f, 0.f, true}};
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* food = foodAt(b, c.ahead, c.side);
        ASSERT_NE(food, nullptr);
        b.OnTriggerEnter(*food->getComponent<engine::Collider>());
        EXPECT_EQ(food->getComponent<PoolObject>()->moving, c.eaten);
        runSeconds(0.3);
        if (c.eaten)
            ++expected;
        EXPECT_EQ(b.levelGoalScore(), expected);
        if (!c.eaten)
            pool().ReturnToPool(food);
    }
    EXPECT_EQ(b.tail->PartsCount(), parts + expected);
    EXPECT_EQ(b._animator->triggerCount("Eat"), expected);
}

TEST_F(BotTest, BiggerFoodIsWorthMoreAndArrivesAfterItsFlight) {
    LevelRow row;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    Bot& b = bot(0);
    struct Case {
        float scale;
        int worth;
    };
    int total = 0;
    for (const Case& c : {Case{1.f, 1}, Case{1.5f, 2}, Case{2.f, 3}, Case{1.25f, 1}}) {
        SCOPED_TRACE(c.scale);
        const int parts = b.tail->PartsCount();
        engine::GameObject* food = foodAt(b, 0.45f, 0.f, c.scale);
        b.OnTriggerEnter(*food->getComponent<engine::Collider>());
        runSeconds(0.2);
        EXPECT_EQ(b.levelGoalScore(), total) << "credited before the flight ended";
        runSeconds(0.1);
        total += c.worth;
        EXPECT_EQ(b.levelGoalScore(), total);
        EXPECT_EQ(b.tail->PartsCount(), parts + c.worth);
    }
}

TEST_F(BotTest, TheSpeedRuleWithSwordAndPlume) {
    startStill();
    Bot& b = bot(0);
    const float d = b.defaultSpeed;
    ASSERT_FLOAT_EQ(d, 2.7f);
    b.plumeSpeedMult = 2.f;
    // The sword's effect starts only on a bot that is active and enabled.
    b.setEnabled(true);
    // A real sword, taken as a real pick-up.
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.6);
    ASSERT_TRUE(b.hasActivePowerUpOfKind(PowerUpKind::sword));
    EXPECT_NEAR(b.actorSpeed(), d + 1.5f, 1e-4f) << "a sword adds its boost";

    // The plume boost on top: only the plume boost counts.
    b.boostedFromPlume = true;
    b.setActorSpeed(d * b.plumeSpeedMult);
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), d * 2.f, 1e-4f);
    // Any other request while both hold still gives the plume speed.
    b.setActorSpeed(1.f);
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), d * 2.f, 1e-4f);

    // A request near the normal speed goes back to it whatever holds.
    b.setActorSpeed(d + 0.05f);
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), d + 0.05f, 1e-4f);

    // Without a sword or a boost a request is taken as it is.
    b.boostedFromPlume = false;
    b.ActivePowerUps.clear();
    b.setActorSpeed(5.f);
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), 5.f, 1e-4f);
}

TEST_F(BotTest, TwoSpeedRequestsInOneFrameCompleteTheFirst) {
    startStill();
    Bot& b = bot(0);
    b.setActorSpeed(6.f);
    b.setActorSpeed(4.f);
    // The first tween was completed to its end before the second began.
    runFrames(1);
    EXPECT_GT(b.actorSpeed(), 4.f);
    EXPECT_LT(b.actorSpeed(), 6.f);
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), 4.f, 1e-4f);
}

TEST_F(BotTest, TheGoalScoreNeverGoesNegative) {
    startStill();
    Bot& b = bot(0);
    b.setLevelGoalScore(3);
    b.setLevelGoalScore(-2);
    EXPECT_EQ(b.levelGoalScore(), 3);
    b.setLevelGoalScore(0);
    EXPECT_EQ(b.levelGoalScore(), 0);
}

TEST_F(BotTest, EachBotHasItsOwnLayerAndSeesEveryOtherWorm) {
    LevelRow row;
    row.botAmount = 4;
    startStill(row);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Bot& b = bot(i);
        const int layer = 11 + i;
        EXPECT_EQ(b.botIndex, i + 1);
        EXPECT_EQ(b.gameObject().layer(), layer);
        EXPECT_EQ(b.thisBotLayer, engine::layerBit(layer));
        uint32_t expected = engine::layerBit(8) | engine::layerBit(9) | engine::layerBit(10);
        for (int other = 11; other <= 14; ++other)
            if (other != layer)
                expected |= engine::layerBit(other);
        EXPECT_EQ(b.maskForThisBot, expected);
        for (engine::Transform* part : b.tail->snakeParts) {
            EXPECT_EQ(part->gameObject().layer(), layer);
            EXPECT_EQ(part->gameObject().tag(), "EnemyTail");
        }
    }
}

TEST_F(BotTest, DeathHidesTheBotFromThePlayerAndListsItOnTheBoard) {
    LevelRow row;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    Bot& b = bot(1);
    b.setLevelGoalScore(6);
    const uint32_t layer = b.thisBotLayer;
    ASSERT_NE(player().raycastMask & layer, 0u);
    b.Die();
    EXPECT_TRUE(b.IsDead());
    EXPECT_FALSE(b.gameObject().activeSelf());
    EXPECT_EQ(player().raycastMask & layer, 0u);
    const auto& alive = BotsController::Instance->aliveBots;
    EXPECT_EQ(std::count(alive.begin(), alive.end(), &b), 0);
    EXPECT_EQ(b.GetScore(), 6);
    b.setLevelGoalScore(9); // no effect on what the board shows
    EXPECT_EQ(b.GetScore(), 6);
    Leaderboard* board = Leaderboard::Instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->_deadBotsData.size(), 1u);
    EXPECT_EQ(board->_deadBotsData.back(), Leaderboard::Entry(b.botName, 6));
    // A second death changes nothing.
    b.Die();
    EXPECT_EQ(board->_deadBotsData.size(), 1u);
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
}

TEST_F(BotTest, TheLastBotsDeathWinsTheLevelWhateverTheGoal) {
    LevelRow row;
    row.botAmount = 2;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    LevelLinksRecorder recorder;
    bot(0).Die();
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::game);
    bot(1).Die();
    EXPECT_EQ(levelManager()->LevelStage(), eLevelStage::levelEnd);
    runSeconds(2.0);
    EXPECT_EQ(recorder.count("win"), 1);
    EXPECT_EQ(recorder.count("lose"), 0);
}

TEST_F(BotTest, ASkinlessBotsTailWearsTheHeadsColour) {
    LevelRow row;
    row.botAmount = 8;
    startStill(row);
    int skinless = 0;
    for (Bot* b : spawned()) {
        if (b->tail->customSkin)
            continue;
        ++skinless;
        ASSERT_NE(b->chosenMaterial, nullptr);
        EXPECT_EQ(b->renderersToSwapMaterials.front()->sharedMaterial(), b->chosenMaterial);
        for (engine::Transform* part : b->tail->snakeParts) {
            ActorTailPart* look = part->gameObject().getComponent<ActorTailPart>();
            EXPECT_EQ(look->renderersToSwapMaterial.front()->sharedMaterial(), b->chosenMaterial);
            EXPECT_EQ(look->thisActor.get(), b);
        }
    }
    EXPECT_GT(skinless, 0);
    EXPECT_LT(skinless, 8) << "about half the bots wear a skin";
}

TEST_F(BotTest, ADigTakesTheBotThroughToTheFarSide) {
    startStill();
    Bot& b = bot(0);
    b.setEnabled(true);
    const glm::vec3 start = b.transform().position();
    b.Dig();
    EXPECT_TRUE(b.IsDigging());
    EXPECT_FALSE(b.ai->canMove());
    ASSERT_TRUE(runUntil([&] { return !b.IsDigging(); }, 10.0));
    const glm::vec3 end = b.transform().position();
    // Through the middle of a round level object: out on the other side.
    EXPECT_LT(glm::dot(start, end), 0.f);
    EXPECT_GT(glm::distance(start, end), 8.f);
    EXPECT_TRUE(b.ai->canMove());
    EXPECT_TRUE(b.fxSpawned);
    runSeconds(3.2);
    EXPECT_FALSE(b.fxSpawned);
    EXPECT_EQ(b.spawnedFxGO.get(), nullptr);
}

TEST_F(BotTest, ABotsDigMovesInTheFrameItStartsAndWithNothingToComeOutOfEndsAtOnce) {
    startStill();
    Bot& b = bot(0);
    b.setEnabled(true);
    const glm::vec3 start = b.transform().position();
    b.Dig();
    // Unlike the player's, a bot's dig takes its first step at once.
    EXPECT_NE(b.transform().position(), start);
    ASSERT_TRUE(runUntil([&] { return !b.IsDigging(); }, 10.0));

    // Far outside the level object the far-side ray finds nothing.
    Bot& lost = bot(1);
    lost.setEnabled(true);
    lost.ai->setEnabled(false);
    lost.transform().setPosition(glm::vec3(60.f, 0.f, 0.f));
    const glm::vec3 at = lost.transform().position();
    lost.Dig();
    EXPECT_FALSE(lost.IsDigging());
    EXPECT_EQ(lost.transform().position(), at);
}

} // namespace
} // namespace orbit_test
