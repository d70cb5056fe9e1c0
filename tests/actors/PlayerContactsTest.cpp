// The player's contact rays and contact rule, and eating by the head's
// trigger, in a booted level scene with stand-in worms.
#include "actors/PlayerLevelFixture.h"
#include "actors/TestWorm.h"
#include "items/ShroomPowerUp.h"
#include "items/SwordPowerUp.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "stats/PlayerTracker.h"

using namespace orbit_test;

namespace {

// The tracker is looked up by name and its count may already be above zero, so callers compare a
// value from before with one from after.
int kills() {
    return PlayerTracker::GetTracker("PLAYER").LevelStats().WormsKilled();
}
int food() {
    return PlayerTracker::GetTracker("PLAYER").LevelStats().CollectedFood();
}

} // namespace

// Holds the worm still and puts objects at measured places around it, so that a known ray or
// trigger contact decides the result. The order is to boot, set the worm's modes, then place the
// others, because ahead() reads the pose of the worm that was just booted. Eating works in the
// menu stage, while the ray tests need the game stage. The eating tests build on this class and
// add food placement.
class PlayerContactsTest : public PlayerLevelFixture {
protected:
    // A level in its menu stage: the worm stands still, its trigger works.
    void bootStill() {
        ASSERT_TRUE(bootLevel());
        sdk().setRewardedAvailable(false); // a death of the player is the real one
    }
    // The same, played without bots: the worm stands still (speed 0) and its
    // rays, cast only while the match is played, work too.
    void bootStillPlaying() {
        bootStill();
        levelManager()->setLevelStage(eLevelStage::game);
        player().setActorSpeed(0.f);
    }
    // The direction is not normalised and only side.x counts. A side of 1 turns it 45 degrees and
    // stretches the distance by 1.41, so 0.3 lands about 0.42 away.
    glm::vec3 ahead(float distance, glm::vec3 side = glm::vec3(0.f)) {
        const engine::Transform& t = player().transform();
        return t.position() + (t.forward() + side.x * t.right()) * distance;
    }
    bool playerDied() { return player().IsDead(); }
};

TEST_F(PlayerContactsTest, TheContactRuleByModeAndWhatTheRayHit) {
    enum class Mode { rage, shovel, rageAndShovel, neither };
    enum class Hit {
        segmentOfCalm,
        segmentOfRaging,
        headCalm,
        headRaging,
        taggedWithoutComponents,
        untagged,
        outOfReach
    };
    enum class Outcome { victimDies, playerDies, tailCut, nothing };
    struct Case {
        Mode mode;
        Hit hit;
        Outcome outcome;
        bool killCounted;
    };
    // Rage is decided before the shovel. In rage heads die, but a segment of a raging worm kills
    // the player. With the shovel alone segments are cut, a calm head dies and a raging head kills
    // the player. With neither, a tagged hit within reach is fatal even on an object without
    // components, which rage and shovel ignore.
    const Case cases[] = {
        {Mode::rage, Hit::segmentOfCalm, Outcome::victimDies, true},
        {Mode::rage, Hit::segmentOfRaging, Outcome::playerDies, false},
        {Mode::rage, Hit::headCalm, Outcome::victimDies, true},
        {Mode::rage, Hit::headRaging, Outcome::victimDies, true},
        {Mode::rage, Hit::taggedWithoutComponents, Outcome::nothing, false},
        {Mode::shovel, Hit::segmentOfCalm, Outcome::tailCut, false},
        {Mode::shovel, Hit::segmentOfRaging, Outcome::tailCut, false},
        {Mode::shovel, Hit::headCalm, Outcome::victimDies, true},
        {Mode::shovel, Hit::headRaging, Outcome::playerDies, false},
        {Mode::shovel, Hit::taggedWithoutComponents, Outcome::nothing, false},
        {Mode::rageAndShovel, Hit::segmentOfRaging, Outcome::playerDies, false},
        {Mode::rageAndShovel, Hit::segmentOfCalm, Outcome::victimDies, true},
        {Mode::neither, Hit::segmentOfCalm, Outcome::playerDies, false},
        {Mode::neither, Hit::headCalm, Outcome::playerDies, false},
        {Mode::neither, Hit::taggedWithoutComponents, Outcome::playerDies, false},
        {Mode::neither, Hit::untagged, Outcome::nothing, false},
        {Mode::neither, Hit::outOfReach, Outcome::nothing, false},
        {Mode::rage, Hit::outOfReach, Outcome::nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", hit " << int(c.hit));
        bootStillPlaying();
        player().inRageMode = c.mode == Mode::rage || c.mode == Mode::rageAndShovel;
        player().inShovelMode = c.mode == Mode::shovel || c.mode == Mode::rageAndShovel;

        // The other worm lies out of the rays' way; what they hit is put ahead.
        TestWorm* other = makeTestWorm(ahead(-6.f));
        other->inRageMode = c.hit == Hit::segmentOfRaging || c.hit == Hit::headRaging;
        engine::GameObject* target = nullptr;
        switch (c.hit) {
        case Hit::segmentOfCalm:
        case Hit::segmentOfRaging:
            target = makeTestSegment(other, ahead(0.3f));
            break;
        case Hit::headCalm:
        case Hit::headRaging:
            // Here the head is what the ray hits, so the worm itself moves in and target stays
            // null. That is fine because target is compared only in the tail-cut rows, which use
            // segments.
            other->transform().setPosition(ahead(0.3f));
            break;
        case Hit::taggedWithoutComponents:
        case Hit::untagged:
            target = engine::GameObject::create("Tagged");
            target->setLayer(12);
            // Both rows build the same object in the same place, so the tag alone decides between
            // death and nothing.
            target->setTag(c.hit == Hit::untagged ? "Untagged" : "EnemyTail");
            target->transform().setPosition(ahead(0.3f));
            target->addComponent<engine::SphereCollider>()->setRadius(0.15f);
            break;
        case Hit::outOfReach:
            // 0.7 is twice the normal ray range of 0.35; the rows meant to hit use 0.3.
            target = makeTestSegment(other, ahead(0.7f));
            break;
        }
        const int killsBefore = kills();
        runFrames(2);

        // Each row checks deaths, cuts and the kill count together, so an unwanted extra effect
        // fails too. A victim must die once even though two frames have run.
        EXPECT_EQ(other->deaths, c.outcome == Outcome::victimDies ? 1 : 0);
        EXPECT_EQ(playerDied(), c.outcome == Outcome::playerDies);
        if (c.outcome == Outcome::tailCut) {
            ASSERT_EQ(other->splits.size(), 1u);
            EXPECT_EQ(other->splits.front(), target);
        } else {
            EXPECT_TRUE(other->splits.empty());
        }
        EXPECT_EQ(kills() - killsBefore, c.killCounted ? 1 : 0);
    }
}

TEST_F(PlayerContactsTest, OnlyTheFirstAcceptedRayInTheirFixedOrderActs) {
    bootStillPlaying();
    player().inRageMode = true;
    TestWorm* right = makeTestWorm(player().transform().position() + player().transform().right() * 0.3f, 11);
    TestWorm* front = makeTestWorm(ahead(0.3f), 12);
    TestWorm* farFront = makeTestWorm(ahead(0.3f, {1.f, 0.f, 0.f}), 13);
    // A single frame keeps this to one round of rays, in which the forward hit acts and the other
    // two worms are spared.
    runFrames(1);
    EXPECT_EQ(front->deaths, 1) << "forward is cast first";
    EXPECT_EQ(farFront->deaths, 0);
    EXPECT_EQ(right->deaths, 0);

    // With the forward ray's hit out of reach the next ray that is accepted acts.
    bootStillPlaying();
    player().inRageMode = true;
    // The forward ray's worm is too far away here, and that must not end the round: the diagonal
    // worm, about 0.35 away (0.25 * 1.41), is still taken.
    TestWorm* beyond = makeTestWorm(ahead(0.9f), 11);
    TestWorm* diagonal = makeTestWorm(ahead(0.25f, {1.f, 0.f, 0.f}), 12);
    runFrames(1);
    EXPECT_EQ(beyond->deaths, 0);
    EXPECT_EQ(diagonal->deaths, 1);
}

TEST_F(PlayerContactsTest, AWormBetweenFakeDeathAndResurrectionCastsNoRays) {
    bootStillPlaying();
    // A calm head at 0.3 kills a player with neither mode in the table above, so it is this flag
    // that keeps the player alive.
    player().resurrectionInvis = true;
    makeTestWorm(ahead(0.3f));
    runFrames(2);
    EXPECT_FALSE(playerDied());
}

// ---------------------------------------------------------------- eating

class PlayerEatingTest : public PlayerContactsTest {
protected:
    // The scale carries the food's worth. The object belongs to the pool, so callers watch for it
    // to become inactive, not destroyed.
    engine::GameObject* placePoint(const glm::vec3& at, float scale) {
        engine::GameObject* point =
            pool().SpawnFromPool(ObjectPooler::kPoints, at, player().transform().rotation());
        point->transform().setLocalScale(scale);
        return point;
    }
    glm::vec3 mouthLevel(const glm::vec3& p) { return p + player().transform().up() * 0.35f; }
};

TEST_F(PlayerEatingTest, AFoodPointAheadIsEatenByItsSize) {
    struct Case {
        float scale;
        int score;
    };
    // Worth is not proportional to size: 1.5 gives 2 and 2 gives 3, but 1.25 and 3 both count as
    // 1. The level boots once for all rows, so the tail keeps growing (by 8 in the end) and the
    // checks use differences.
    const Case cases[] = {{1.f, 1}, {1.5f, 2}, {2.f, 3}, {1.25f, 1}, {3.f, 1}};
    bootStill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        const int parts = tail().PartsCount();
        const int foodBefore = food();
        const int eats = player()._animator->triggerCount("Eat");
        const int pulses = haptics->count(engine::HapticPulse::Light);
        engine::GameObject* point = placePoint(mouthLevel(ahead(0.45f)), c.scale);
        // Two frames cover the contact but not the flight, so statistics, animation and pulse are
        // already due while the tail still waits. The 0.3 s below outlasts the quarter-second
        // flight.
        runFrames(2);
        EXPECT_EQ(food() - foodBefore, c.score) << "statistics at the contact";
        EXPECT_EQ(tail().PartsCount(), parts) << "the tail grows when the point arrives";
        EXPECT_EQ(player()._animator->triggerCount("Eat"), eats + 1);
        EXPECT_EQ(haptics->count(engine::HapticPulse::Light), pulses + 1);
        runSeconds(0.3);
        EXPECT_EQ(tail().PartsCount(), parts + c.score);
        EXPECT_FALSE(point->activeSelf()) << "back in the pool";
        // The size must be reset on return, or a point left at 2 could count as 3 when it is next
        // spawned.
        EXPECT_EQ(point->transform().localScale(), glm::vec3(1.f));
    }
}

TEST_F(PlayerEatingTest, AFoodPointBesideOrBehindTheMouthIsNotEatenUntilTheWormTurnsToIt) {
    bootStill();
    const engine::Transform& t = player().transform();
    const int parts = tail().PartsCount();
    // 0.4 to the right and 0.2 ahead is about 63 degrees off the worm's forward. After the turn to
    // the right it is only about 27 degrees off. The position is stored because the worm's axes
    // change with the turn.
    const glm::vec3 besideAt = mouthLevel(t.position() + t.right() * 0.4f + t.forward() * 0.2f);
    engine::GameObject* beside = placePoint(besideAt, 1.f);
    engine::GameObject* behind = placePoint(mouthLevel(t.position() - t.forward() * 0.3f), 1.f);
    runSeconds(0.5);
    EXPECT_EQ(tail().PartsCount(), parts);
    EXPECT_TRUE(beside->activeSelf());
    EXPECT_TRUE(behind->activeSelf());

    // Turned toward it, the point is eaten once a new contact begins.
    player().transform().setRotation(engine::rotations::lookRotation(t.right(), t.up()));
    runSeconds(0.2);
    EXPECT_EQ(tail().PartsCount(), parts) << "no new contact yet";
    // Eating is tried when a contact begins, not while it lasts. Lifting the point by 5 for two
    // frames ends the old contact, and putting it back begins a new one.
    beside->transform().setPosition(besideAt + t.up() * 5.f);
    runFrames(2);
    beside->transform().setPosition(besideAt);
    runSeconds(0.4);
    EXPECT_EQ(tail().PartsCount(), parts + 1);
    EXPECT_FALSE(beside->activeSelf());
}

TEST_F(PlayerEatingTest, APointTouchedByTwoWormsInOneFrameIsCreditedOnce) {
    bootStill();
    const int parts = tail().PartsCount();
    const glm::vec3 at = mouthLevel(ahead(0.45f));
    // The other worm's mouth covers the same spot, away from the player's rays.
    TestWorm* other = makeTestWorm(at + player().transform().up() * 0.3f, 11, 0.4f);
    other->gameObject().setTag("Untagged");
    runFrames(2);
    placePoint(at, 1.f);
    runSeconds(0.4);
    // Either worm may win, so 1 + 0 and 0 + 1 both pass; a double credit would give 2 and a lost
    // point 0.
    EXPECT_EQ(tail().PartsCount() - parts + other->credited, 1);
}

TEST_F(PlayerEatingTest, ThePointArrivesAfterAQuarterSecondFlightAndCountsInTheGame) {
    bootStill();
    startMatch();
    player().ai->setEnabled(false);
    player().eatTrigger->setEnabled(false);
    runFrames(1);
    player().eatTrigger->setEnabled(true);
    placePoint(mouthLevel(ahead(0.45f)), 2.f);
    const int scoreBefore = player().levelGoalScore();
    runFrames(2);
    // Taken after the two frames that make the contact, and the tolerance of 0.05 absorbs that
    // delay. The score must not move before the point arrives, then rises by the 3 that size 2 is
    // worth.
    const double contact = now();
    EXPECT_EQ(player().levelGoalScore(), scoreBefore);
    ASSERT_TRUE(runUntil([&] { return player().levelGoalScore() != scoreBefore; }, 1.0));
    EXPECT_NEAR(now() - contact, 0.25, 0.05);
    EXPECT_EQ(player().levelGoalScore(), scoreBefore + 3);
}

TEST_F(PlayerEatingTest, APowerUpFliesToTheMouthAndCountsByItsExactKind) {
    bootStill();
    engine::GameObject* object = engine::GameObject::create("Sword");
    object->setTag("PowerUp");
    object->setLayer(10);
    object->transform().setPosition(mouthLevel(ahead(0.45f)));
    object->addComponent<engine::SphereCollider>()->setRadius(0.2f);
    object->addComponent<PoolObject>()->type = PoolObject::ePoolObjType::powerUp;
    auto* sword = object->addComponent<SwordPowerUp>();
    PlayerTracker& tracker = PlayerTracker::GetTracker("PLAYER");
    const int swords = tracker.LevelStats().CollectedSword();
    const int shrooms = tracker.LevelStats().CollectedMushrooms();
    runFrames(2);
    // A power-up is counted at the contact but becomes active only on arrival. The unchanged
    // mushroom count shows that the sword is not also counted as another kind.
    EXPECT_EQ(tracker.LevelStats().CollectedSword(), swords + 1);
    EXPECT_EQ(tracker.LevelStats().CollectedMushrooms(), shrooms);
    EXPECT_FALSE(sword->active);
    runSeconds(0.3);
    EXPECT_TRUE(sword->active) << "attached on arrival";
    EXPECT_EQ(sword->actorToManipulate.get(), &player());
    const engine::Transform& t = player().transform();
    EXPECT_LT(glm::distance(object->transform().position(), t.position() + t.forward() * 0.3f), 0.01f);
}
