// The power-ups on a real level: the scene's list of power-ups and the
// nearest one of a kind, the sword's and the shroom's effects and their end,
// a second sword stacking onto the running one, the dig, and what a pick-up
// counts for the goal.
#include "bots/BotsDebug.h"
#include "bots/BotsTestFixture.h"
#include "items/DigPowerUp.h"
#include "items/ShroomPowerUp.h"
#include "items/SwordPowerUp.h"
#include "platform/graphics/Renderers.h"

namespace orbit_test {
namespace {

class BasePowerUpTest : public BotsFixture {
protected:
    // The row's amounts set how many copies of a power-up the pools hold, so a test that needs
    // several swords or digs fills in the row before calling this.
    void startStill(LevelRow row = {}) {
        // The spawner places nothing: the test hands out every power-up.
        // Bots enabled, so that effects start on them; still, and out of every contact.
        startStillMatch(row, {.spawnerOff = true, .botsAwake = true, .botsSenseContacts = false});
        bot(0).mb->chaseTarget = true;
    }
    // Gives nullptr when the pool hands out nothing or the object carries no BasePowerUp, so
    // callers assert the result before using it.
    BasePowerUp* place(const char* poolName, const glm::vec3& at) {
        engine::GameObject* g = pool().SpawnFromPool(poolName, at, glm::quat(1.f, 0.f, 0.f, 0.f));
        return g ? g->getComponent<BasePowerUp>() : nullptr;
    }
    // The power-up the bot holds of that kind, or nullptr.
    template <class T> static T* held(Bot& b) {
        // The list holds base pointers, so the cast picks out the kind; if two of one kind were
        // held, the earlier entry would be returned.
        for (HeldPowerUp* p : b.ActivePowerUps)
            if (auto* t = dynamic_cast<T*>(p))
                return t;
        return nullptr;
    }
};

TEST_F(BasePowerUpTest, TheNearestPowerUpOfTheKindTheGoalAsksFor) {
    LevelRow row;
    row.swordsAmount = 3;
    startStill(row);
    // Distances from here: farSword 6, shroom 2, dig 3, nearSword and tieSword 4 each. A goal tied
    // to a kind looks only at that kind, while collectPoints and killAll take the nearest of any,
    // the shroom at 2.
    const glm::vec3 here(0.f, 30.f, 0.f);
    BasePowerUp* farSword = place(ObjectPooler::kSwords, here + glm::vec3(6.f, 0.f, 0.f));
    BasePowerUp* shroom = place(ObjectPooler::kShrooms, here + glm::vec3(0.f, 0.f, 2.f));
    BasePowerUp* dig = place(ObjectPooler::kDig, here + glm::vec3(0.f, 0.f, -3.f));
    BasePowerUp* nearSword = place(ObjectPooler::kSwords, here + glm::vec3(-4.f, 0.f, 0.f));
    BasePowerUp* tieSword = place(ObjectPooler::kSwords, here + glm::vec3(4.f, 0.f, 0.f));
    ASSERT_TRUE(farSword && shroom && dig && nearSword && tieSword);
    const auto listed = BasePowerUp::EnabledPowerUps();
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed.front(), farSword) << "in the order enabled";

    struct Case {
        eLevelGoal goal;
        BasePowerUp* nearest;
    };
    // nearSword and tieSword lie at the same distance: the one enabled first wins.
    for (const Case& c : {Case{eLevelGoal::collectSwords, nearSword},
                          Case{eLevelGoal::collectShrooms, shroom}, Case{eLevelGoal::collectDigs, dig},
                          Case{eLevelGoal::collectPoints, shroom}, Case{eLevelGoal::killAll, shroom}}) {
        SCOPED_TRACE(toString(c.goal));
        // Only positions are compared, which is why the two tied swords lie on opposite sides, at
        // -4 and +4: the same place would hide which one won.
        EXPECT_EQ(BasePowerUp::GetClosestPowerUp(c.goal, here), c.nearest->transform().position());
    }
    // A power-up back in its pool is no longer listed.
    pool().ReturnToPool(&shroom->gameObject());
    EXPECT_EQ(BasePowerUp::EnabledPowerUps().size(), 4u);
    // With the shroom gone the dig at distance 3 is the nearest of any kind, ahead of the swords
    // at 4.
    EXPECT_EQ(BasePowerUp::GetClosestPowerUp(eLevelGoal::killAll, here), dig->transform().position());
}

TEST_F(BasePowerUpTest, ASwordArmsTheWormForItsDurationThenRestoresIt) {
    startStill();
    Bot& b = bot(0);
    ASSERT_FLOAT_EQ(b.detectCollisionsRange(), -1.f);
    // The range starts at -1 here, so the test sets a positive one to make the change measurable:
    // 0.35 becomes 0.875, which is 2.5 times as wide, and must come back to 0.35.
    b.setDetectCollisionsRange(0.35f);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.3);
    SwordPowerUp* sword = held<SwordPowerUp>(b);
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->active);
    EXPECT_TRUE(sword->inited);
    EXPECT_NEAR(b.detectCollisionsRange(), 0.875f, 1e-5f);
    EXPECT_TRUE(b.inShovelMode);
    EXPECT_TRUE(b.speedFX->activeSelf());
    EXPECT_FALSE(sword->mRenderer->enabled()) << "hidden while it acts";
    EXPECT_FALSE(sword->mCollider->enabled());
    const double endsAt = sword->endTime;
    // endTime is a moment on the same clock as now(), not a remaining time. The sword lasts 8 s,
    // and up to 0.3 s of that may already have passed since the pick-up.
    EXPECT_NEAR(endsAt - now(), 8.0, 0.3);
    // Still in the scene's list while it acts.
    EXPECT_EQ(BasePowerUp::EnabledPowerUps().size(), 1u);

    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 10.0));
    EXPECT_NEAR(now(), endsAt, 0.05);
    EXPECT_NEAR(b.detectCollisionsRange(), 0.35f, 1e-5f);
    EXPECT_FALSE(b.inShovelMode);
    EXPECT_FALSE(b.speedFX->activeSelf());
    // Range, shovel mode and speed effect are checked as soon as the list empties; the speed and
    // the return to the pool get a further 0.3 s to settle.
    runSeconds(0.3);
    EXPECT_NEAR(b.actorSpeed(), b.defaultSpeed, 1e-4f);
    EXPECT_FALSE(sword->gameObject().activeSelf()) << "back in its pool";
    // The object is reused, so it must lie in the pool visible again for its next taker.
    EXPECT_TRUE(sword->mRenderer->enabled());
    EXPECT_TRUE(BasePowerUp::EnabledPowerUps().empty());
}

TEST_F(BasePowerUpTest, WithTheSwordBoosterTheSwordOnlyChangesTheSpeed) {
    startStill();
    // Only the sword booster reports active. The state set below by hand is what such a booster
    // would have given the worm already.
    ActorLinks::get().boosterActive = [](eBoosterType booster) { return booster == eBoosterType::sword; };
    Bot& b = bot(0);
    // As the booster left it.
    b.inShovelMode = true;
    b.setDetectCollisionsRange(0.875f);
    b.EnableSpeedFX(true);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.6);
    ASSERT_NE(held<SwordPowerUp>(b), nullptr);
    // Widening the range a second time by 2.5 would show 2.1875 here.
    EXPECT_NEAR(b.detectCollisionsRange(), 0.875f, 1e-5f);
    EXPECT_NEAR(b.actorSpeed(), b.defaultSpeed + 1.5f, 1e-4f);
    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 10.0));
    // The sword's end must leave the booster's range, shovel mode and effect alone, though without
    // a booster it clears them.
    EXPECT_NEAR(b.detectCollisionsRange(), 0.875f, 1e-5f);
    EXPECT_TRUE(b.inShovelMode);
    EXPECT_TRUE(b.speedFX->activeSelf());
}

TEST_F(BasePowerUpTest, ASwordsEndGivesTheSpeedOfThePlumeStateTheWormIsInThen) {
    struct Case {
        const char* name;
        bool boostedAtPickUp, boostedAtEnd;
        float endSpeedOverDefault;
    };
    // The last two rows tell the rule apart from simply putting back the speed held at pick-up,
    // which would give 2 and 1 where 1 and 2 are expected.
    const Case cases[] = {{"never boosted", false, false, 1.f},
                          {"boosted all along", true, true, 2.f},
                          {"the boost ended during the sword", true, false, 1.f},
                          {"the boost began during the sword", false, true, 2.f}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first)
            restartSession();
        first = false;
        startStill();
        Bot& b = bot(0);
        const float d = b.defaultSpeed;
        // Has to match the factor 2 that setBoost uses, since the sword's end is expected to
        // arrive at the same boosted speed.
        b.plumeSpeedMult = 2.f;
        // As the plume controller does it.
        auto setBoost = [&](bool on) {
            b.boostedFromPlume = on;
            b.setActorSpeed(on ? d * 2.f : d);
        };
        setBoost(c.boostedAtPickUp);
        runSeconds(0.3);
        ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
        // Two seconds lie well inside the sword's eight, so a change of boost falls while it still
        // acts.
        runSeconds(2.0);
        if (c.boostedAtEnd != c.boostedAtPickUp)
            setBoost(c.boostedAtEnd);
        ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 10.0));
        runSeconds(0.3);
        EXPECT_NEAR(b.actorSpeed(), d * c.endSpeedOverDefault, 1e-4f);
    }
}

TEST_F(BasePowerUpTest, AShroomDoublesTheWormThenRestoresIt) {
    startStill();
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "shroom"));
    runSeconds(0.6);
    ASSERT_NE(held<ShroomPowerUp>(b), nullptr);
    EXPECT_TRUE(b.inRageMode);
    EXPECT_NEAR(b.transform().localScale().x, 20.f, 1e-4f);
    // Each tail part has a local scale of its own, so the head's scale alone would not show that
    // the tail grew.
    for (engine::Transform* part : b.tail->snakeParts)
        EXPECT_NEAR(part->localScale().x, 20.f, 1e-4f);
    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 10.0));
    runSeconds(0.3);
    EXPECT_FALSE(b.inRageMode);
    EXPECT_NEAR(b.transform().localScale().x, 10.f, 1e-4f);
}

TEST_F(BasePowerUpTest, ADigOnlyLaunchesTheDigAndASecondOneWhileDiggingIsDiscarded) {
    LevelRow row;
    row.goal = eLevelGoal::collectDigs;
    // More than the two digs taken here, so the score can rise to 2 without reaching the goal.
    row.goalAmount = 10;
    row.digAmount = 3;
    startStill(row);
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "dig"));
    runSeconds(0.3);
    EXPECT_TRUE(b.IsDigging());
    EXPECT_TRUE(b.ActivePowerUps.empty()) << "the dig detaches in the frame it starts";
    EXPECT_EQ(b.levelGoalScore(), 1);
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kDig), 0) << "the used dig is back in its pool";
    // Given while the first dig is still running. The score counts the taking, not the effect, so
    // it rises although this one launches nothing.
    ASSERT_TRUE(BotsDebug::GiveItem(b, "dig"));
    runSeconds(0.3);
    EXPECT_EQ(b.levelGoalScore(), 2) << "counted all the same";
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kDig), 0) << "the second went straight back";
    EXPECT_TRUE(b.ActivePowerUps.empty());
    ASSERT_TRUE(runUntil([&] { return !b.IsDigging(); }, 10.0));
}

TEST_F(BasePowerUpTest, ASecondSwordAddsItsDurationToTheRunningOne) {
    // The shroom's duplicate rule, which the sword shares (see ShroomPowerUpTest).
    LevelRow row;
    row.goal = eLevelGoal::collectSwords;
    row.goalAmount = 10;
    row.swordsAmount = 2;
    startStill(row);
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.3);
    SwordPowerUp* first = held<SwordPowerUp>(b);
    ASSERT_NE(first, nullptr);
    const double firstEnd = first->endTime;
    runSeconds(1.0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    runSeconds(0.3);
    EXPECT_EQ(b.ActivePowerUps.size(), 1u) << "one sword acts";
    // The full 8 s are added to the old end. Restarting the timer instead would move the end by
    // only about 1.3 s, the time between the two pick-ups.
    EXPECT_NEAR(first->endTime, firstEnd + 8.0, 1e-6);
    EXPECT_EQ(pool().restingCount(ObjectPooler::kSwords), 1) << "the second went back at once";
    EXPECT_EQ(b.levelGoalScore(), 2) << "both count for the goal";
    // The limit is 20 s because two swords in a row act for about 16 s.
    ASSERT_TRUE(runUntil([&] { return b.ActivePowerUps.empty(); }, 20.0));
    EXPECT_NEAR(now(), firstEnd + 8.0, 0.05);
    EXPECT_FALSE(b.inShovelMode);
}

TEST_F(BasePowerUpTest, APickUpCountsForTheGoalOfItsKindOnly) {
    struct Case {
        eLevelGoal goal;
        const char* item;
        int counted;
    };
    // The zero rows cover a power-up of another kind and a goal that asks for no power-up at all;
    // neither pick-up may touch the score.
    const Case cases[] = {{eLevelGoal::collectSwords, "sword", 1},
                          {eLevelGoal::collectSwords, "shroom", 0},
                          {eLevelGoal::collectShrooms, "shroom", 1},
                          {eLevelGoal::collectDigs, "dig", 1},
                          {eLevelGoal::collectPoints, "sword", 0}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.goal)) + " " + c.item);
        // Score, goal and held power-ups belong to a session, so each case after the first begins
        // a new one before its own level row is applied.
        if (!first)
            restartSession();
        first = false;
        LevelRow row;
        row.goal = c.goal;
        row.goalAmount = 5;
        startStill(row);
        ASSERT_TRUE(BotsDebug::GiveItem(bot(0), c.item));
        runSeconds(0.3);
        EXPECT_EQ(bot(0).levelGoalScore(), c.counted);
    }
}

TEST_F(BasePowerUpTest, APowerUpWhoseTakerDiedBeforeItStartedGoesBackToItsPool) {
    LevelRow row;
    row.swordsAmount = 1;
    startStill(row);
    Bot& b = bot(0);
    ASSERT_TRUE(BotsDebug::GiveItem(b, "sword"));
    // The pool held one sword, so zero at rest shows that the bot's sword came out of it.
    ASSERT_EQ(pool().restingCount(ObjectPooler::kSwords), 0);
    // Shorter than the 0.3 s the other tests allow for an effect to start, so the death falls
    // between pick-up and start.
    runSeconds(0.1);
    b.Die();
    runSeconds(0.4);
    EXPECT_EQ(pool().restingCount(ObjectPooler::kSwords), 1) << "the level's only sword is not lost";
    EXPECT_TRUE(BasePowerUp::EnabledPowerUps().empty());
}

} // namespace
} // namespace orbit_test
