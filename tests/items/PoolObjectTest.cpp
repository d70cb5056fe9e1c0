// The game's pool rules and the pooled items' bounce and flights, in a
// booted level scene.
#include "items/PoolObject.h"
#include "actors/PlayerLevelFixture.h"
#include "actors/TestWorm.h"
#include "content/actors/ActorContent.h"
#include "items/BasePowerUp.h"
#include "platform/core/Template.h"

using namespace orbit_test;

namespace {

// A power-up kind that only notes its activation.
struct PowerUpStandIn : BasePowerUp {
    // Counts activations, so a test can tell none, one and two apart; by keeps the actor of the
    // latest one and stays null until then.
    int prepared = 0;
    BaseActor* by = nullptr;
    PowerUpKind kind() const override { return PowerUpKind::other; }
    // Does not call the base version, so an activation leaves only these two notes: no effect
    // runs, and nothing here sends the object back to its pool.
    void PrepareAction(BaseActor* actor) override {
        ++prepared;
        by = actor;
    }

protected:
    eLevelGoal PickUpGoal() const override { return eLevelGoal::collectPoints; }
    void ReadTuning(const PowerUpsSO&) override {}
    void StartEffect(BaseActor&) override {}
    void EndEffect(BaseActor*) override {}
};

// The builder lambda captures the bare pointer, not a copy of the text, so name must live as long
// as the template can still build objects. The callers pass string literals.
engine::Template powerUpTemplate(const char* name) {
    return engine::Template(name, [name] {
        engine::GameObject* g = engine::GameObject::create(name);
        g->setTag("PowerUp");
        g->setLayer(10);
        g->addComponent<PoolObject>()->type = PoolObject::ePoolObjType::powerUp;
        g->addComponent<PowerUpStandIn>();
        return g;
    });
}

} // namespace

class PoolObjectTest : public PlayerLevelFixture {
protected:
    // A second pool component set up as a level scene would set it up, with
    // power-up pools, after the level manager.
    ObjectPooler* makePooler(bool fixedPowerUps) {
        engine::GameObject* g = engine::GameObject::create("TestPooler");
        // The scope stays open until the function returns, so the prefab list and the pools are
        // filled in after addComponent but while it is still open.
        engine::ConstructionScope scope(world());
        auto* p = g->addComponent<ObjectPooler>();
        // The result of find is dereferenced unchecked, here and for spherePoint below, so the
        // templates must be registered by now. The tests boot a level before calling this.
        for (const char* name : kFoodTemplateNames)
            p->pointsPrefabs.push_back(*engine::TemplateRegistry::find(name));
        p->pools.push_back(
            {ObjectPooler::kPoints, *engine::TemplateRegistry::find("spherePoint"), 10, false});
        // The entries ask for 9 objects, a size no test's level row uses, so a pool that reports 2
        // or 1 shows that the row replaced the entry's own size.
        p->pools.push_back({ObjectPooler::kSwords, powerUpTemplate("Sword"), 9, fixedPowerUps});
        p->pools.push_back({ObjectPooler::kShrooms, powerUpTemplate("Shroom"), 9, fixedPowerUps});
        p->pools.push_back({ObjectPooler::kDig, powerUpTemplate("DigUp"), 9, fixedPowerUps});
        p->pools.push_back({"Other", powerUpTemplate("Other"), 4, true});
        return p;
    }
    // Lets the frames pass first and reads the position afterwards. The caller compares it with a
    // position taken earlier, so equality means the object did not move in between.
    glm::vec3 stillPosition(engine::GameObject* g, int frames) {
        runFrames(frames);
        return g->transform().position();
    }
};

TEST_F(PoolObjectTest, PoolsAreSizedFromTheLevelRowAndFoodByThePointsPrefabName) {
    // Both documents go in before the boot, and the boot before makePooler, so the level and the
    // second pooler start with these values in place.
    setRemoteDocument("generalSettings", R"({"pointsPrefabName": "pumpkin"})");
    setRemoteDocument("settingsByNumber", levelTable([](nlohmann::json& row) {
                          row["botAmount"] = 0;
                          // Only the row numbered 4 gets amounts, so reading 2, 2 and 1 below also
                          // shows that the pooler took the row of the level that was booted.
                          if (row["number"] == 4) {
                              row["swordsAmount"] = 2;
                              row["shroomsAmount"] = 2;
                              row["digAmount"] = 1;
                          }
                      }));
    ASSERT_TRUE(bootLevel(0, 4));
    ObjectPooler* p = makePooler(true);
    EXPECT_EQ(p->swordsAmount, 2);
    EXPECT_EQ(p->shroomsAmount, 2);
    EXPECT_EQ(p->digAmount, 1);
    EXPECT_EQ(p->size(ObjectPooler::kSwords), 2);
    EXPECT_EQ(p->size(ObjectPooler::kShrooms), 2);
    EXPECT_EQ(p->size(ObjectPooler::kDig), 1);
    EXPECT_EQ(p->size("Other"), 4) << "any other pool keeps its entry's size";
    EXPECT_EQ(p->size(ObjectPooler::kPoints), 10);
    engine::GameObject* food = p->SpawnFromPool(ObjectPooler::kPoints, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(food, nullptr);
    // The pool entry was made with the spherePoint template, so this name shows that the remote
    // setting replaced it.
    EXPECT_EQ(food->name(), "pumpkin");
    EXPECT_EQ(food->transform().localScale(), glm::vec3(1.f)) << "food templates stand at scale one";
    // The object carries the pool's key, not the food's name. Changing the food must not change
    // which pool an object belongs to.
    EXPECT_EQ(food->getComponent<PoolObject>()->poolName, ObjectPooler::kPoints);
    // The level's own pool uses the same rule.
    engine::GameObject* levelFood =
        pool().SpawnFromPool(ObjectPooler::kPoints, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(levelFood->name(), "pumpkin");
}

TEST_F(PoolObjectTest, AFoodNameTheSceneDoesNotHaveKeepsThePoolsOwnTemplate) {
    setRemoteDocument("generalSettings", R"({"pointsPrefabName": "kiwi"})");
    ASSERT_TRUE(bootLevel());
    // The message is looked for in the fixture's log because it was written during the boot,
    // before a capture started here could have seen it.
    EXPECT_TRUE(log().contains(engine::LogLevel::Warning, "no food template is named 'kiwi'"));
    engine::GameObject* food =
        pool().SpawnFromPool(ObjectPooler::kPoints, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(food, nullptr);
    EXPECT_EQ(food->name(), "spherePoint");
}

TEST_F(PoolObjectTest, AFixedSizeSwordsPoolHandsOutNoMoreThanTheLevelsAmountAtOnce) {
    // Each row gets the amount here, so the limit of 2 holds whichever level is booted.
    setRemoteDocument("settingsByNumber", levelTable([](nlohmann::json& row) {
                          row["botAmount"] = 0;
                          row["swordsAmount"] = 2;
                      }));
    ASSERT_TRUE(bootLevel(0, 2));
    ObjectPooler* p = makePooler(true);
    engine::GameObject* a = p->SpawnFromPool(ObjectPooler::kSwords, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    engine::GameObject* b = p->SpawnFromPool(ObjectPooler::kSwords, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    // Both swords are out, so a fixed pool answers null instead of growing. Returning a makes room
    // for exactly one more, which the last spawn takes.
    EXPECT_EQ(p->SpawnFromPool(ObjectPooler::kSwords, glm::vec3(0.f), glm::quat(1, 0, 0, 0)), nullptr);
    p->ReturnToPool(a);
    EXPECT_NE(p->SpawnFromPool(ObjectPooler::kSwords, glm::vec3(0.f), glm::quat(1, 0, 0, 0)), nullptr);
}

TEST_F(PoolObjectTest, UnknownPoolsAndDoubleReturns) {
    ASSERT_TRUE(bootLevel());
    // Starts after the boot, so the boot's own messages cannot satisfy or spoil the checks. The
    // clears below do the same between steps, which matters most for the check that nothing at all
    // was logged.
    engine::LogCapture capture;
    EXPECT_EQ(pool().SpawnFromPool("Nowhere", glm::vec3(0.f), glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Error, "Nowhere"));

    engine::GameObject* food =
        pool().SpawnFromPool(ObjectPooler::kPoints, glm::vec3(0.f), glm::quat(1, 0, 0, 0));
    pool().ReturnToPool(food);
    EXPECT_TRUE(food->getComponent<PoolObject>()->isPooled);
    capture.clear();
    // The object already rests, so this second return may only warn. Were it stored twice, the
    // pool could hand the same object to two users.
    pool().ReturnToPool(food);
    EXPECT_TRUE(capture.contains(engine::LogLevel::Warning, "already resting"));

    // An object of no pool here is ignored without a word.
    engine::GameObject* stray = engine::GameObject::create("Stray");
    // The pool name decides where a return goes. This one matches no pool of the level, so the
    // object must be left as it is, still active.
    stray->addComponent<PoolObject>()->poolName = "Elsewhere";
    capture.clear();
    pool().ReturnToPool(stray);
    EXPECT_EQ(capture.size(), 0u);
    EXPECT_TRUE(stray->activeSelf());
}

TEST_F(PoolObjectTest, OnlyFoodDroppedFromATailBouncesAndAReturnStopsIt) {
    ASSERT_TRUE(bootLevel());
    world().setFramesDrawn(true); // the bob is only drawn: a window must be there
    const glm::vec3 at = player().transform().position() + glm::vec3(0.f, 0.f, -4.f);
    // The last argument asks for the bounce. The later spawns in this test leave it out and must
    // lie still.
    engine::GameObject* dropped =
        pool().SpawnFromPool(ObjectPooler::kPoints, at, glm::quat(1, 0, 0, 0), true);
    PoolObject* bouncing = dropped->getComponent<PoolObject>();
    EXPECT_TRUE(bouncing->mySequence.isPlaying());
    // The drawn part bobs; the point itself, with its collider, stays where it was put.
    ASSERT_NE(bouncing->bounceBody, nullptr);
    engine::Transform& body = bouncing->bounceBody->transform();
    // These two rest positions also give the drawn part's offset from its point. The end of the
    // test compares that offset, not the position, because the point has been placed elsewhere by
    // then.
    const glm::vec3 bodyRest = body.position();
    const glm::vec3 pointRest = dropped->transform().position();
    runFrames(1); // the collider takes its pose at the physics step
    const engine::Bounds colliderRest = dropped->getComponent<engine::SphereCollider>()->bounds();
    // Starting values beyond any real offset, so the first frame replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (int f = 0; f < 120; ++f) {
        runFrames(1);
        lowest = std::min(lowest, body.position().y - bodyRest.y);
        highest = std::max(highest, body.position().y - bodyRest.y);
        // Compared exactly and on each frame, since a bob that moved the point itself and came
        // back would go unseen at the end.
        EXPECT_EQ(dropped->transform().position(), pointRest);
    }
    // The bob must rise more than 0.2 but no higher than 0.5, with 1e-4 left for rounding, and
    // must also dip more than 0.05 below the rest height.
    EXPECT_GT(highest, 0.2f);
    EXPECT_LE(highest, 0.5f + 1e-4f);
    EXPECT_LT(lowest, -0.05f);
    const engine::Bounds colliderNow = dropped->getComponent<engine::SphereCollider>()->bounds();
    EXPECT_EQ(colliderNow.min, colliderRest.min);
    EXPECT_EQ(colliderNow.max, colliderRest.max);

    engine::GameObject* timed =
        pool().SpawnFromPool(ObjectPooler::kPoints, at + glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
    const glm::vec3 rest = timed->transform().position();
    EXPECT_EQ(stillPosition(timed, 30), rest);

    // Returned while bouncing, then handed out without the flag: it stays put.
    pool().ReturnToPool(dropped);
    // The return itself must stop the sequence. If it kept running, it would go on moving the
    // drawn part of an object that rests or has been handed out again.
    EXPECT_FALSE(bouncing->mySequence.isPlaying());
    // The pool hands out its most recently returned object first; take until we get it back.
    engine::GameObject* again = nullptr;
    // The limit of 300 keeps the loop from running forever if the object never comes back; the
    // assertion after it then fails the test.
    for (int i = 0; i < 300 && again != dropped; ++i)
        again = pool().SpawnFromPool(ObjectPooler::kPoints, at + glm::vec3(0, 0, 1), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, dropped);
    const glm::vec3 placed = again->transform().position();
    EXPECT_EQ(stillPosition(again, 30), placed);
    // Its drawn part is back at its rest: drawn where the point lies.
    EXPECT_NEAR(glm::distance(body.position() - placed, bodyRest - pointRest), 0.f, 1e-4f);
}

TEST_F(PoolObjectTest, WithNothingDrawingTheLevelABouncingPointsLookStaysAtRest) {
    ASSERT_TRUE(bootLevel());
    const glm::vec3 at = player().transform().position() + glm::vec3(0.f, 0.f, -4.f);
    engine::GameObject* dropped =
        pool().SpawnFromPool(ObjectPooler::kPoints, at, glm::quat(1, 0, 0, 0), true);
    PoolObject* bouncing = dropped->getComponent<PoolObject>();
    ASSERT_NE(bouncing->bounceBody, nullptr);
    const glm::vec3 bodyRest = bouncing->bounceBody->transform().position();
    runFrames(60);
    // The sequence plays on although the look does not move. That is why the bobbing can begin
    // below without a new spawn, once frames are drawn.
    EXPECT_TRUE(bouncing->mySequence.isPlaying());
    EXPECT_EQ(bouncing->bounceBody->transform().position(), bodyRest);
    // A window opening later sets it bobbing.
    world().setFramesDrawn(true);
    runFrames(20);
    EXPECT_GT(glm::distance(bouncing->bounceBody->transform().position(), bodyRest), 0.01f);
}

TEST_F(PoolObjectTest, AnEatenPointFliesAQuarterSecondShrinkingToOneThenCreditsAndRests) {
    ASSERT_TRUE(bootLevel());
    TestWorm* eater = makeTestWorm(glm::vec3(0.f, -30.f, 0.f));
    engine::GameObject* point =
        pool().SpawnFromPool(ObjectPooler::kPoints, glm::vec3(0.f, -25.f, 0.f), glm::quat(1, 0, 0, 0));
    // Starts at twice the normal size so that the shrinking can be seen: the scale must lie
    // strictly between 2 and 1 during the flight and be exactly 1 after it.
    point->transform().setLocalScale(2.f);
    PoolObject* po = point->getComponent<PoolObject>();
    po->MoveToActorThenAddScore(glm::vec3(0.f, -30.f, 0.f), eater, 3, 3);
    // Ignored because the point is already moving. If it counted, the eater would end with 6
    // instead of 3.
    po->MoveToActorThenAddScore(glm::vec3(0.f, -30.f, 0.f), eater, 3, 3); // a second eater in the same frame
    EXPECT_TRUE(po->moving);
    runSeconds(0.1);
    EXPECT_LT(point->transform().localScale().x, 2.f);
    EXPECT_GT(point->transform().localScale().x, 1.f);
    EXPECT_EQ(eater->credited, 0) << "the score arrives at the end of the flight";
    // Steps back over the 0.1 s just run to get the moment the flight began. The 0.25 s is then
    // measured from there, with 1.5 frames of slack because time advances in whole frames.
    const double start = now() - 0.1;
    ASSERT_TRUE(runUntil([&] { return eater->credited > 0; }, 1.0));
    EXPECT_NEAR(now() - start, 0.25, 1.5 * kFrame);
    EXPECT_EQ(eater->credited, 3) << "credited once";
    EXPECT_FALSE(po->moving);
    // Being inactive shows that the point went back to its pool on arrival, after the score was
    // credited.
    EXPECT_FALSE(point->activeSelf());
    EXPECT_EQ(point->transform().localScale(), glm::vec3(1.f));
    EXPECT_LT(glm::distance(point->transform().position(), glm::vec3(0.f, -30.f, 0.f)), 1e-3f);
}

TEST_F(PoolObjectTest, ATakenPowerUpFliesThenActivatesOnItsTakerOrGoesBackWithoutOne) {
    setRemoteDocument("settingsByNumber", levelTable([](nlohmann::json& row) {
                          row["botAmount"] = 0;
                          // Two swords are needed: the first stays out after its activation, so
                          // the second half of the test takes the other one.
                          row["swordsAmount"] = 2;
                      }));
    ASSERT_TRUE(bootLevel(0, 4));
    ObjectPooler* p = makePooler(true);
    TestWorm* taker = makeTestWorm(glm::vec3(0.f, -30.f, 0.f));
    engine::GameObject* object =
        p->SpawnFromPool(ObjectPooler::kSwords, glm::vec3(0.f, -25.f, 0.f), glm::quat(1, 0, 0, 0));
    auto* powerUp = object->getComponent<PowerUpStandIn>();
    PoolObject* po = object->getComponent<PoolObject>();
    po->MoveToActorThenActivatePowerUp(glm::vec3(0.f, -30.f, 0.f), taker, powerUp);
    // Comes while the object is already flying and must change nothing. If it replaced the first
    // request, the sword would arrive without a taker and prepared would stay 0.
    po->MoveToActorThenActivatePowerUp(glm::vec3(0.f, -30.f, 0.f), nullptr, powerUp);
    // Slightly longer than the quarter-second flight, so the arrival has been handled when the
    // checks run.
    runSeconds(0.3);
    EXPECT_EQ(powerUp->prepared, 1);
    EXPECT_EQ(powerUp->by, taker);
    EXPECT_FALSE(po->moving);
    EXPECT_TRUE(object->activeSelf()) << "the power-up returns itself when its effect ends";

    // A taker gone before the arrival gets nothing; the object goes back.
    engine::GameObject* second =
        p->SpawnFromPool(ObjectPooler::kSwords, glm::vec3(0.f, -25.f, 0.f), glm::quat(1, 0, 0, 0));
    TestWorm* gone = makeTestWorm(glm::vec3(0.f, -30.f, 0.f));
    second->getComponent<PoolObject>()->MoveToActorThenActivatePowerUp(
        glm::vec3(0.f, -30.f, 0.f), gone, second->getComponent<PowerUpStandIn>());
    // The taker goes after the flight has begun, so the arrival has to find out for itself that
    // nobody is left. It must then skip the activation and put the object away.
    engine::destroy(&gone->gameObject());
    runSeconds(0.3);
    EXPECT_EQ(second->getComponent<PowerUpStandIn>()->prepared, 0);
    EXPECT_FALSE(second->activeSelf());
}

TEST_F(PoolObjectTest, AFlightCutShortDoesNotBlockTheNextOne) {
    ASSERT_TRUE(bootLevel());
    TestWorm* eater = makeTestWorm(glm::vec3(0.f, -30.f, 0.f));
    engine::GameObject* point =
        pool().SpawnFromPool(ObjectPooler::kPoints, glm::vec3(0.f, -25.f, 0.f), glm::quat(1, 0, 0, 0));
    PoolObject* po = point->getComponent<PoolObject>();
    po->MoveToActorThenAddScore(glm::vec3(0.f, -30.f, 0.f), eater, 1, 1);
    point->setActive(false); // the scene took it away mid-flight
    point->setActive(true);
    // Switching the object off has to clear this flag. If it stayed set, the next request would be
    // taken for a second eater and ignored, and the point could never be eaten again.
    EXPECT_FALSE(po->moving);
    po->MoveToActorThenAddScore(glm::vec3(0.f, -30.f, 0.f), eater, 1, 1);
    runSeconds(0.3);
    // The single point comes from the second flight alone: the one cut short must neither credit
    // on its own nor resume when the object is switched on again.
    EXPECT_EQ(eater->credited, 1);
}
