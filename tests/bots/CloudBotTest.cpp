// The food cloud on a real cloud level (the saucer): its drops, their glide
// onto the surface, eating a point on its way down, the fade while the cloud
// hides the worm, and the level's food without a timer.
#include <set>

#include "bots/BotsTestFixture.h"
#include "bots/CloudBot.h"
#include "content/bots/LevelModeContent.h"
#include "items/PoolObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavGraph.h"

namespace orbit_test {
namespace {

// The saucer's place in the built-in level order.
constexpr int kCloudLevelIndex = 6;

class CloudBotTest : public BotsFixture {
protected:
    CloudBot& cloud() { return *CloudBot::Instance; }
    std::set<engine::GameObject*> foodOut() {
        std::set<engine::GameObject*> out;
        for (engine::GameObject* g : world().findGameObjectsWithTag("Point"))
            if (g->activeInHierarchy())
                out.insert(g);
        return out;
    }
    std::vector<engine::GameObject*> newFood(const std::set<engine::GameObject*>& before) {
        std::vector<engine::GameObject*> out;
        for (engine::GameObject* g : foodOut())
            if (!before.count(g))
                out.push_back(g);
        return out;
    }
    // The cloud held still where it is, its routines started afresh now.
    void holdStillAndRestart() {
        cloud().speed = {0.f, 0.f};
        cloud().StartMoving(glm::vec3(0.f), glm::length(cloud().transform().position()));
    }
    // Puts the cloud at a world point and holds it there.
    void holdAt(const glm::vec3& where) {
        cloud().transform().setPosition(where);
        holdStillAndRestart();
    }
    float cloudAlpha() { return cloud().renderer->sharedMaterial()->color.a; }
    static glm::vec3 nearestGraphPoint(const glm::vec3& p) {
        return engine::PathAgent::graph()->nearestPoint(p).point;
    }
};

TEST_F(CloudBotTest, TheSaucerIsACloudLevelWithItsCloudOrbitingFromTheFirstFrame) {
    ASSERT_TRUE(bootLevel(kCloudLevelIndex)) << logText();
    EXPECT_EQ(activeScene(), "UFO_abstract");
    EXPECT_EQ(levelKindOf("UFO_abstract"), LevelKind::cloud);
    ASSERT_TRUE(CloudBot::Instance);
    EXPECT_TRUE(PointsGenerator::Instance->cloudSpawnerMode);
    EXPECT_FALSE(PointsGenerator::Instance->genocideMode);
    EXPECT_TRUE(cloud().IsMoving());
    EXPECT_TRUE(cloud().IsSolid());
    // On its orbit, and it moves along it.
    const glm::vec3 start = cloud().transform().position();
    EXPECT_NEAR(glm::length(start - cloud().center), cloud().startDistance, 1e-3f);
    runSeconds(2.0);
    const glm::vec3 later = cloud().transform().position();
    EXPECT_GT(glm::distance(start, later), 0.05f);
    EXPECT_NEAR(glm::length(later - cloud().center), cloud().startDistance, 1e-2f);
    EXPECT_NEAR(cloud().axis.y, 0.f, 1e-6f) << "the orbit axis stays in the cloud's horizontal plane";
    EXPECT_GE(cloud().currentSpeed, cloud().speed.x);
    EXPECT_LE(cloud().currentSpeed, cloud().speed.y);
}

TEST_F(CloudBotTest, DropsComeBetweenTheDelayBoundsAndEachPointGlidesToItsNearestGraphPointBeforeBobbing) {
    ASSERT_TRUE(bootLevel(kCloudLevelIndex)) << logText();
    cloud().spawnCount = 3;
    cloud().spawnDelay = {2.f, 4.f};
    cloud().transitionDuration = 1.5f;
    holdStillAndRestart();
    // The menu stage: the cloud drops food in every stage.
    ASSERT_EQ(levelManager()->LevelStage(), eLevelStage::menu);
    double last = now();
    for (int drop = 0; drop < 3; ++drop) {
        SCOPED_TRACE(drop);
        const std::set<engine::GameObject*> before = foodOut();
        ASSERT_TRUE(runUntil([&] { return !newFood(before).empty(); }, 5.0));
        const double waited = now() - last;
        last = now();
        EXPECT_GE(waited, 2.0 - 1e-6);
        EXPECT_LE(waited, 4.0 + kFrame + 1e-6);
        const std::vector<engine::GameObject*> dropped = newFood(before);
        ASSERT_EQ(dropped.size(), 3u);
        // Where each was dropped (it has glided for at most a frame), and
        // the graph point nearest to there.
        std::vector<glm::vec3> targets;
        for (engine::GameObject* g : dropped) {
            targets.push_back(nearestGraphPoint(g->transform().position()));
            EXPECT_GT(glm::distance(g->transform().position(), targets.back()), 1.f)
                << "dropped from the cloud";
            EXPECT_FALSE(g->getComponent<PoolObject>()->mySequence.isPlaying()) << "no bob while it glides";
        }
        runSeconds(1.4);
        for (size_t i = 0; i < dropped.size(); ++i) {
            EXPECT_GT(glm::distance(dropped[i]->transform().position(), targets[i]), 1e-3f)
                << "still on its way";
            EXPECT_FALSE(dropped[i]->getComponent<PoolObject>()->mySequence.isPlaying());
        }
        runSeconds(0.1 + kFrame);
        for (size_t i = 0; i < dropped.size(); ++i) {
            PoolObject& point = *dropped[i]->getComponent<PoolObject>();
            EXPECT_TRUE(point.mySequence.isPlaying()) << "it bobs once it has landed";
            // Landed on its own nearest graph point (the bob has just begun).
            EXPECT_LT(glm::distance(dropped[i]->transform().position(), targets[i]), 0.1f);
        }
        EXPECT_EQ(cloud().glidingCount(), 0);
    }
}

TEST_F(CloudBotTest, APointEatenOnItsWayDownIsCredited) {
    LevelRow row;
    row.botAmount = 0;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    ASSERT_TRUE(bootMatch(row, kCloudLevelIndex)) << logText();
    freezePlayer();
    runSeconds(0.2);
    const engine::Transform& head = player().transform();
    // Right over the worm's mouth, a small cloud that drops one point at a time.
    auto* box = dynamic_cast<engine::BoxCollider*>(cloud().collider);
    ASSERT_NE(box, nullptr);
    box->setSize(glm::vec3(0.01f));
    cloud().spawnCount = 1;
    cloud().spawnDelay = {0.1f, 0.1f};
    cloud().transitionDuration = 1.5f;
    holdAt(head.position() + head.forward() * 0.5f + head.up() * 2.5f);
    runPhysicsStep();

    const std::set<engine::GameObject*> before = foodOut();
    ASSERT_TRUE(runUntil([&] { return !newFood(before).empty(); }, 1.0));
    cloud().StopMoving();
    engine::GameObject* point = newFood(before).front();
    PoolObject& pooled = *point->getComponent<PoolObject>();
    const float scale = point->transform().localScale().x;
    const int worth = scale == 1.f ? 1 : scale == 1.5f ? 2 : 3;
    const double dropped = now();
    const int score = player().levelGoalScore();
    ASSERT_TRUE(runUntil([&] { return pooled.moving; }, 2.0)) << "the worm's mouth never took the point";
    EXPECT_LT(now() - dropped, 1.5) << "taken before its glide was over";
    runSeconds(0.3);
    EXPECT_EQ(player().levelGoalScore(), score + worth);
    EXPECT_TRUE(pooled.isPooled);
    EXPECT_FALSE(pooled.mySequence.isPlaying()) << "a point eaten on its way down does not start to bob";
    EXPECT_EQ(cloud().glidingCount(), 0);
}

TEST_F(CloudBotTest, TheCloudFadesWhileItHidesTheWormAndTurnsSolidAgainOnceItHasMovedOn) {
    ASSERT_TRUE(bootLevel(kCloudLevelIndex)) << logText();
    freezePlayer();
    runSeconds(0.5);
    const glm::vec3 worm = player().transform().position();
    const glm::vec3 camera = engine::Camera::main()->transform().position();
    ASSERT_GT(glm::distance(worm, camera), 4.f);
    // First out of the way, on the far side of the object.
    holdAt(-camera);
    runSeconds(1.0);
    ASSERT_TRUE(cloud().IsSolid());
    holdAt((worm + camera) * 0.5f);
    runSeconds(0.1);
    EXPECT_FALSE(cloud().IsSolid());
    EXPECT_LT(cloudAlpha(), 1.f);
    EXPECT_GT(cloudAlpha(), cloud().alpha) << "fading, not cut";
    runSeconds(cloud().fadeDuration + 0.1);
    EXPECT_FLOAT_EQ(cloudAlpha(), cloud().alpha);
    // Still in the way: it stays faded.
    runSeconds(1.0);
    EXPECT_FLOAT_EQ(cloudAlpha(), cloud().alpha);

    // Out of the way, on the far side of the object.
    holdAt(-camera);
    runSeconds(0.1);
    EXPECT_GT(cloudAlpha(), cloud().alpha);
    EXPECT_LT(cloudAlpha(), 1.f);
    runSeconds(cloud().fadeDuration + 0.1);
    EXPECT_TRUE(cloud().IsSolid()) << "the fade back ends at exactly 1 after its duration";
}

TEST_F(CloudBotTest, NoTimedFoodOnACloudLevelWhileADeadTailStillDropsFood) {
    LevelRow row;
    row.botAmount = 2;
    useLevelRow(row);
    ASSERT_TRUE(bootLevel(kCloudLevelIndex)) << logText();
    cloud().StopMoving();
    ASSERT_TRUE(startMatch());
    for (Bot* b : spawned()) {
        freeze(*b);
        EXPECT_NE(dynamic_cast<CloudLevelBrain*>(b->mb.get()), nullptr)
            << "a cloud level's bots use the cloud brain";
    }
    freezePlayer();
    runSeconds(3.0);
    EXPECT_TRUE(foodOut().empty()) << "no timed placement";

    Bot& b = bot(0);
    while (b.tail->PartsCount() < 6)
        b.tail->AddPart();
    runPhysicsStep();
    const int parts = b.tail->PartsCount();
    b.Die();
    runPhysicsStep();
    EXPECT_EQ(static_cast<int>(foodOut().size()), parts) << "the dead tail became food";
}

TEST_F(CloudBotTest, TheCloudBrainHeadsForTheAreaBelowTheCloud) {
    LevelRow row;
    row.botAmount = 1;
    ASSERT_TRUE(bootMatch(row, kCloudLevelIndex)) << logText();
    Bot& b = bot(0);
    freeze(b);
    holdStillAndRestart();
    const glm::vec3 above = cloud().transform().position();
    int underCloud = 0;
    for (int i = 0; i < 40; ++i) {
        b.mb->ChooseNewPointToTravel(false);
        // The surface point the agent walks to.
        const glm::vec3 goal = nearestGraphPoint(b.ai->destination());
        if (glm::distance(goal, nearestGraphPoint(above)) <= CloudLevelBrain::kRangeAroundCloud + 0.5f)
            ++underCloud;
    }
    // A few picks may go for a goal item instead.
    EXPECT_GE(underCloud, 34);
}

} // namespace
} // namespace orbit_test
