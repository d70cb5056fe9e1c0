// The food points generator in a booted level scene.
#include <map>

#include "actors/PlayerLevelFixture.h"
#include "config/LevelScaleController.h"
#include "items/PoolObject.h"
#include "platform/core/Template.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgent.h"

using namespace orbit_test;

namespace {

float distanceToSurface(const glm::vec3& p) {
    return engine::PathAgent::graph()->nearestPoint(p).distance;
}

engine::Template preyTemplate() {
    return engine::Template("TestPrey", [] {
        engine::GameObject* g = engine::GameObject::create("TestPrey");
        g->addComponent<PoolObject>()->type = PoolObject::ePoolObjType::prey;
        return g;
    });
}

} // namespace

class PointsGeneratorTest : public PlayerLevelFixture {
protected:
    int placedAfterStart(int levelNumber) {
        EXPECT_TRUE(bootLevel(0, levelNumber));
        const int before = pointsOut();
        startMatch();
        EXPECT_TRUE(runUntil([&] { return pointsOut() > before; }, 1.0));
        return pointsOut() - before;
    }
    // A generator of its own, set up as a level scene would, with the level's collider.
    PointsGenerator* makeGenerator(bool genocide, bool cloud) {
        PointsGenerator& level = points();
        engine::GameObject* g = engine::GameObject::create("TestGenerator");
        engine::ConstructionScope scope(world());
        auto* p = g->addComponent<PointsGenerator>();
        p->_collider = level._collider;
        p->_groundMask = level._groundMask;
        p->genocideMode = genocide;
        p->cloudSpawnerMode = cloud;
        return p;
    }
};

TEST_F(PointsGeneratorTest, TheFirstBurstHasAHundredPointsOnLevelOneAndTwentyElsewhere) {
    struct Case {
        int levelNumber;
        int burst;
    };
    for (const Case c : {Case{1, 100}, Case{2, 20}, Case{7, 20}}) {
        SCOPED_TRACE(c.levelNumber);
        const int placed = placedAfterStart(c.levelNumber);
        EXPECT_EQ(points().initialPointsAmount, c.burst);
        // The burst and the first timed point land in one frame; a ray that
        // misses the object places nothing (about one in six on this level).
        EXPECT_LE(placed, c.burst + 1);
        EXPECT_GE(placed, c.burst * 7 / 10);
    }
}

TEST_F(PointsGeneratorTest, TimedPointsLieOnTheSurfaceDoNotBounceAndComeEveryInterval) {
    placedAfterStart(2);
    engine::GameObject* latest = points().GetLatest();
    ASSERT_NE(latest, nullptr);
    EXPECT_NEAR(distanceToSurface(latest->transform().position()), 0.35f, 0.02f);
    EXPECT_FALSE(latest->getComponent<PoolObject>()->mySequence.isPlaying());
    EXPECT_FLOAT_EQ(points().interval, 0.5f);
    const int before = pointsOut();
    runSeconds(2.0);
    // Four tries, of which a ray may miss one now and then.
    EXPECT_GE(pointsOut() - before, 2);
    EXPECT_LE(pointsOut() - before, 4);
}

TEST_F(PointsGeneratorTest, SizesOfTimedAndDroppedPoints) {
    ASSERT_TRUE(bootLevel());
    player().eatTrigger->setEnabled(false);
    auto tally = [&](auto place, int n) {
        std::map<float, int> sizes;
        for (int i = 0; i < n; ++i) {
            points().currentPoint = nullptr;
            place();
            if (engine::GameObject* p = points().GetLatest()) {
                ++sizes[p->transform().localScale().x];
                // Back to the pool at once, as an eaten point goes (at scale one):
                // the pool of food points has a fixed size.
                p->transform().setLocalScale(1.f);
                ObjectPooler::Instance->ReturnToPool(p);
            }
        }
        return sizes;
    };
    const int n = 3000;
    std::map<float, int> timed = tally([&] { points().PlaceOnePoint(); }, n);
    std::map<float, int> dropped =
        tally([&] { points().PlacePointOnPosition(glm::vec3(0.f, -40.f, 0.f), glm::quat(1, 0, 0, 0)); }, n);
    EXPECT_EQ(timed.size(), 3u);
    EXPECT_EQ(dropped.size(), 3u);
    const int hits = timed[1.f] + timed[1.5f] + timed[2.f];
    EXPECT_GT(hits, n * 7 / 10);
    EXPECT_NEAR(timed[1.f] / float(hits), 0.50f, 0.03f);
    EXPECT_NEAR(timed[1.5f] / float(hits), 0.35f, 0.03f);
    EXPECT_NEAR(timed[2.f] / float(hits), 0.15f, 0.02f);
    EXPECT_EQ(dropped[1.f] + dropped[1.5f] + dropped[2.f], n) << "a drop needs no ray";
    EXPECT_NEAR(dropped[1.f] / float(n), 0.60f, 0.03f);
    EXPECT_NEAR(dropped[1.5f] / float(n), 0.32f, 0.03f);
    EXPECT_NEAR(dropped[2.f] / float(n), 0.08f, 0.02f);
}

TEST_F(PointsGeneratorTest, SpawnPlacesKeepEightUnitsFromThePlayer) {
    ASSERT_TRUE(bootLevel());
    const glm::vec3 at = player().transform().position();
    int closeWithoutOnStart = 0;
    for (int i = 0; i < 300; ++i) {
        const PointsGenerator::PosRot spawn = points().GetRandomPosRotOnSurface(true);
        ASSERT_TRUE(spawn.found);
        EXPECT_GE(glm::distance(spawn.position, at), 8.f - 0.5f);
        const PointsGenerator::PosRot any = points().GetRandomPosRotOnSurface(false);
        ASSERT_TRUE(any.found);
        EXPECT_NEAR(distanceToSurface(any.position), 0.5f, 0.02f);
        if (glm::distance(any.position, at) < 7.f)
            ++closeWithoutOnStart;
    }
    EXPECT_GT(closeWithoutOnStart, 0);
}

TEST_F(PointsGeneratorTest, APauseLongerThanTheIntervalEndsTheTimedPoints) {
    placedAfterStart(2);
    levelManager()->OnPauseAfterPlayTime();
    runSeconds(1.0);
    levelManager()->ResumeGameAfterPause();
    const int before = pointsOut();
    runSeconds(2.0);
    EXPECT_EQ(pointsOut(), before);
}

TEST_F(PointsGeneratorTest, ACloudLevelPlacesNothingByTimeButStillDropsFood) {
    ASSERT_TRUE(bootLevel());
    points().stopAllRoutines(); // this level's own generator stands aside
    PointsGenerator* cloud = makeGenerator(false, true);
    runFrames(1);
    startMatch();
    const int before = pointsOut();
    runSeconds(2.0);
    EXPECT_EQ(pointsOut(), before);
    cloud->PlacePointOnPosition(glm::vec3(0.f, -40.f, 0.f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(pointsOut(), before + 1);
    EXPECT_EQ(cloud->GetLatest()->name(), "spherePoint");
}

TEST_F(PointsGeneratorTest, AGenocideLevelPlacesPreysAndTurnsDroppedTailsIntoPreys) {
    ASSERT_TRUE(bootLevel());
    points().stopAllRoutines();
    pool().createPool(ObjectPooler::kPreys, preyTemplate(), 5, false);
    PointsGenerator* genocide = makeGenerator(true, false);
    runFrames(1);
    EXPECT_FLOAT_EQ(genocide->interval, 1.f);
    const int pointsBefore = pointsOut();
    startMatch();
    runSeconds(2.5);
    // No first burst; one try a second from 0.25 s (a ray that misses places nothing).
    const int preys = pool().spawnedCount(ObjectPooler::kPreys);
    EXPECT_GE(preys, 2);
    EXPECT_LE(preys, 3);
    EXPECT_EQ(pointsOut(), pointsBefore);
    // A dropped tail part becomes a prey where it lay.
    const glm::vec3 at(0.f, -40.f, 0.f);
    genocide->PlacePointOnPosition(at, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kPreys), preys + 1);
    EXPECT_EQ(pointsOut(), pointsBefore);
}

TEST_F(PointsGeneratorTest, RaysStartOnASphereTwiceAsFarAsTheLevelsBoundsCorner) {
    ASSERT_TRUE(bootLevel());
    const engine::Bounds b = points()._collider->bounds();
    EXPECT_FLOAT_EQ(points().radius, glm::length(b.max) * LevelScaleController::Instance()->levelScale * 2.f);
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = PointsGenerator::RandomPointInBounds(b);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(p[k], b.min[k]);
            EXPECT_LE(p[k], b.max[k]);
        }
    }
    const engine::Bounds flat{glm::vec3(1.f, 2.f, 3.f), glm::vec3(1.f, 2.f, 3.f)};
    EXPECT_EQ(PointsGenerator::RandomPointInBounds(flat), glm::vec3(1.f, 2.f, 3.f));
}

TEST_F(PointsGeneratorTest, PointsAroundThePlayerAndAroundAPoint) {
    ASSERT_TRUE(bootLevel());
    const engine::Transform& t = player().transform();
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 p = points().GetRandomPointAroundPlayer();
        if (p == t.position())
            continue; // a miss falls back to the player's place
        EXPECT_NEAR(distanceToSurface(p), 0.5f, 0.05f);
    }
    // Around a point deep inside the object the ray reaches the surface near it.
    const glm::vec3 centre = camera().levelCenterPoint->position();
    const glm::vec3 inside = centre + glm::vec3(0.f, 0.4f, 0.f);
    int hits = 0;
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 p = points().GetRandomPointAroundSomePoint(inside, 2.f);
        if (p == inside)
            continue;
        ++hits;
        EXPECT_NEAR(distanceToSurface(p), 0.5f, 0.05f);
    }
    EXPECT_GT(hits, 25);
    // A point on the surface sends the ray's start far out of its reach: the point comes back.
    const glm::vec3 onSurface = t.position();
    EXPECT_EQ(points().GetRandomPointAroundSomePoint(onSurface, 2.f), onSurface);
}
