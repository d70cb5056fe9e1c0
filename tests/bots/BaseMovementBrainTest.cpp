// The movement brains on a real level: the difficulty from the scene's play
// count, which brain a level gets, the suicide order, the kill-all hunt, the
// dodge save, the power-up evasion and the points they choose.
#include <cmath>
#include <string>

#include "bots/BaseMovementBrain.h"
#include "bots/BotsDebug.h"
#include "bots/BotsTestFixture.h"
#include "bots/CloudLevelBrain.h"
#include "bots/CollectLevelTargetsBrain.h"
#include "bots/CollectPointsBrain.h"
#include "bots/KillAllMovementBrain.h"
#include "bots/StupidBrain.h"
#include "bots/SuicideBrain.h"
#include "platform/services/Store.h"

namespace orbit_test {
namespace {

// The helpers measure a brain by where it sends its bot: most tests ask for a new point, then
// compare the destination with the bot's facing or with the player's place.
class BaseMovementBrainTest : public BotsFixture {
protected:
    void startStill(const LevelRow& row) { startStillMatch(row); }
    // A level where the bots collect 100 points (the goal no match here reaches).
    static LevelRow collecting() {
        LevelRow row;
        row.goal = eLevelGoal::collectPoints;
        row.goalAmount = 100;
        return row;
    }
    // The first level scene has been played (won) this often.
    void storePlays(int plays) {
        // Replaces the whole stored play record with a single entry. Call it before the match
        // starts, because the brains take their difficulty from the count while they are set up.
        engine::Store& store = engine::Store::shared();
        store.setString("PLAYED_TIMES_DATA",
                        R"({"nameAndPlayedTimes":[{"name":"Apple_abstract","playedTimes":)" +
                            std::to_string(plays) + "}]}");
        store.flush();
    }
    static float cosineTo(const Bot& b, const glm::vec3& place) {
        // The cosine of the angle between the bot's facing and the place: 1 is straight ahead, 0
        // sideways, -1 straight behind. A place equal to the bot's own position has no direction,
        // so the normalized vector would be useless.
        const glm::vec3 d = place - b.transform().position();
        return glm::dot(b.transform().forward(), glm::normalize(d));
    }
    static float distanceToPlayer(const glm::vec3& p) {
        // A straight line through space, not a path along the surface.
        return glm::distance(p, player().transform().position());
    }
};

TEST_F(BaseMovementBrainTest, TheDifficultyGrowsWithThePlaysOfTheScene) {
    struct Case {
        int plays;
        // Four plays take 0.5 s off the save cooldown and 0.4 s off the switch cooldown, so one
        // play is worth 0.125 s and 0.1 s. Twenty plays give 3.5 - 2.5 = 1 and 3 - 2 = 1; at forty
        // both would be negative, but they stay at the floor of 1 s. The probability has already
        // reached its cap of 0.1 at four plays.
        float save, switchDirection, probability;
    };
    // The built-in progression: every play counts.
    const Case cases[] = {
        {0, 3.5f, 3.f, 0.03f}, {4, 3.f, 2.6f, 0.1f}, {20, 1.f, 1.f, 0.1f}, {40, 1.f, 1.f, 0.1f}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.plays) + " plays");
        // The fixture's own session serves the first case; later ones need a new session so that
        // the stored count is read afresh.
        if (!first)
            restartSession();
        first = false;
        storePlays(c.plays);
        LevelRow row = collecting();
        startStill(row);
        // Checks that the count arrived before the figures are judged, so a storage problem is not
        // mistaken for a wrong difficulty formula.
        ASSERT_EQ(levelManager()->currentLevelProgressionAndPlayedTimes.second, c.plays);
        BaseMovementBrain& brain = *bot(0).mb;
        ASSERT_NE(dynamic_cast<CollectPointsBrain*>(&brain), nullptr);
        EXPECT_NEAR(brain.saveCooldown, c.save, 1e-5f);
        EXPECT_NEAR(brain.switchDirectionCooldown, c.switchDirection, 1e-5f);
        EXPECT_NEAR(brain.probabilityToGoForLevelGoalOnTurning, c.probability, 1e-5f);
    }
}

TEST_F(BaseMovementBrainTest, AStepOfZeroPlaysNeverChangesItsValue) {
    storePlays(9);
    setRemoteDocument("progressionBySceneAndGoals",
                      R"({"killAll":true,"progressions":[{"sceneName":"Apple_abstract",
        "decreaseBotSaveCooldownEachNPlayedTimes":0,"decreaseBotSwitchDirectionCooldownEachNPlayedTimes":3,
        "growProbabilityToGoForLevelGoalEachNPlayedTimes":0}]})");
    LevelRow row = collecting();
    startStill(row);
    const BaseMovementBrain& brain = *bot(0).mb;
    EXPECT_NEAR(brain.saveCooldown, 3.5f, 1e-5f);
    // Nine plays at one step per three make three steps of 0.1 s: 3 - 0.3 = 2.7 s. The two figures
    // with a step of zero keep their starting values, although nine plays would have changed them
    // in the built-in progression.
    EXPECT_NEAR(brain.switchDirectionCooldown, 3.f - 0.1f * 3, 1e-5f);
    EXPECT_NEAR(brain.probabilityToGoForLevelGoalOnTurning, 0.03f, 1e-5f);
}

// The rows switch on several conditions at once to pin their precedence: cloud level, then
// suicide, then stupid, and the level's goal only when none of these applies.
TEST_F(BaseMovementBrainTest, TheBrainFollowsTheTuningAndTheGoal) {
    struct Case {
        const char* name;
        LevelRow row;
        bool cloud;
        // A reference, because type_info objects cannot be copied; those named by typeid live as
        // long as the program.
        const std::type_info& brain;
    };
    auto row = [](eLevelGoal goal, bool suicide, bool stupid) {
        LevelRow r;
        r.goal = goal;
        r.goalAmount = 100;
        r.suicideBotBrains = suicide;
        r.stupidBots = stupid;
        return r;
    };
    const Case cases[] = {
        {"suicide before stupid", row(eLevelGoal::killAll, true, true), false, typeid(SuicideBrain)},
        {"stupid before the goal", row(eLevelGoal::collectPoints, false, true), false, typeid(StupidBrain)},
        {"collectPoints", row(eLevelGoal::collectPoints, false, false), false, typeid(CollectPointsBrain)},
        {"killAll", row(eLevelGoal::killAll, false, false), false, typeid(KillAllMovementBrain)},
        {"collectSwords", row(eLevelGoal::collectSwords, false, false), false,
         typeid(CollectLevelTargetsBrain)},
        {"collectShrooms", row(eLevelGoal::collectShrooms, false, false), false,
         typeid(CollectLevelTargetsBrain)},
        {"collectDigs", row(eLevelGoal::collectDigs, false, false), false, typeid(CollectLevelTargetsBrain)},
        {"a cloud level before everything", row(eLevelGoal::killAll, true, true), true,
         typeid(CloudLevelBrain)},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first)
            restartSession();
        first = false;
        useLevelRow(c.row);
        ASSERT_TRUE(bootLevel());
        // Booting and starting are separate steps here because the generator exists only once the
        // level is booted, while the cloud mode has to be set before the match start hands out the
        // brains.
        PointsGenerator::Instance->cloudSpawnerMode = c.cloud;
        ASSERT_TRUE(startMatch());
        BaseMovementBrain& brain = *bot(0).mb;
        // On a reference to a polymorphic object typeid gives the exact class, so a brain derived
        // from the expected one would fail here, where a dynamic_cast would accept it.
        EXPECT_EQ(typeid(brain), c.brain);
        // The brains' own set-up on top of the base's figures (3.5 s and 3 s).
        if (c.brain == typeid(StupidBrain)) {
            // Half of the base's 3 s. The suicide brain below gets a quarter, 0.75 s, and the
            // cloud brain halves the 3.5 s save cooldown to 1.75 s.
            EXPECT_NEAR(brain.switchDirectionCooldown, 1.5f, 1e-5f);
        }
        if (c.brain == typeid(SuicideBrain)) {
            EXPECT_NEAR(brain.switchDirectionCooldown, 0.75f, 1e-5f);
        }
        if (c.brain == typeid(CloudLevelBrain)) {
            EXPECT_NEAR(brain.saveCooldown, 1.75f, 1e-5f);
        }
        EXPECT_EQ(bot(0).isSuicideBotBrain, c.brain == typeid(SuicideBrain));
    }
}

TEST_F(BaseMovementBrainTest, SuicideBotsGoForThePlayerOneAfterAnother) {
    LevelRow row;
    row.suicideBotBrains = true;
    row.botAmount = 3;
    startStill(row);
    auto headsForPlayer = [](Bot& b) {
        // Asking has a side effect: the bot's destination is replaced on each call, whatever the
        // answer is.
        b.mb->ChooseNewPointToTravel(false);
        // GetPoint(player position, 1): a surface point within about 1.5 units.
        return distanceToPlayer(b.ai->destination()) < 2.f;
    };
    // Soon after the brains were made only the first bot of the alive list goes.
    EXPECT_TRUE(headsForPlayer(bot(0)));
    EXPECT_FALSE(headsForPlayer(bot(1)));
    EXPECT_FALSE(headsForPlayer(bot(2)));
    // The turns are about three seconds apart: at 3.1 s the second bot has been released and the
    // third has not.
    runSeconds(3.1);
    EXPECT_TRUE(headsForPlayer(bot(1)));
    EXPECT_FALSE(headsForPlayer(bot(2)));
    // Holding a power-up it goes elsewhere.
    bot(0).setEnabled(true);
    // The bot was switched on just before, since the item takes effect while the game runs. The
    // assert on ActivePowerUps makes sure it is held before the brain is asked.
    ASSERT_TRUE(BotsDebug::GiveItem(bot(0), "shroom"));
    runSeconds(0.3);
    ASSERT_FALSE(bot(0).ActivePowerUps.empty());
    EXPECT_FALSE(headsForPlayer(bot(0)));
    // The alive list moves up when a bot dies.
    bot(0).Die();
    // By the end of this wait 3.1 + 0.3 + 3.0 = 6.4 s of the match have been simulated.
    runSeconds(3.0);
    EXPECT_TRUE(headsForPlayer(bot(1)));
    EXPECT_TRUE(headsForPlayer(bot(2)));
}

// With a threshold of two, three living bots roam and the first death starts the hunt. The brain
// under test belongs to the last bot, so killing the first leaves it in play.
TEST_F(BaseMovementBrainTest, TheKillAllBrainHuntsOnceFewBotsAreLeft) {
    LevelRow row;
    row.botAmount = 3;
    startStill(row);
    KillAllMovementBrain* brain = dynamic_cast<KillAllMovementBrain*>(bot(2).mb.get());
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->amountBotsToStartChase, 2);
    // The base cooldowns are the yardstick for the whole test: hunting rescales only the current
    // ones, so roaming can return to the base figures.
    const float save = brain->saveCooldown, switchDirection = brain->switchDirectionCooldown;
    // Three alive: roaming, the cooldowns as they were.
    EXPECT_FALSE(brain->Hunting());
    brain->ChooseNewPointToTravel(false);
    EXPECT_FLOAT_EQ(brain->currentSaveCooldown, save);
    EXPECT_FLOAT_EQ(brain->currentSwitchDirectionCooldown, switchDirection);

    bot(0).Die();
    EXPECT_TRUE(brain->Hunting());
    // The points are drawn at random, so ten draws are checked rather than one.
    for (int i = 0; i < 10; ++i) {
        brain->ChooseNewPointToTravel(false);
        EXPECT_LT(distanceToPlayer(bot(2).ai->destination()), 9.f) << "a point near the player";
    }
    // The hunt makes the bot react sooner: a base save cooldown of 3.5 s, for example, becomes 2.1
    // s, and a switch cooldown of 3 s becomes 1.8 s.
    EXPECT_FLOAT_EQ(brain->currentSaveCooldown, save * 0.6f);
    EXPECT_FLOAT_EQ(brain->currentSwitchDirectionCooldown, switchDirection * 0.6f);
    // A turn-away while hunting takes a smooth dodge point, off to the side behind.
    brain->chaseTarget = true;
    // The flag was set by hand, so finding it cleared proves that turning away gives up the chase.
    brain->ChooseNewPointToTravel(true);
    EXPECT_FALSE(brain->chaseTarget);
    const float c = cosineTo(bot(2), bot(2).ai->destination());
    // These cosines span about 96 to 110 degrees from the facing, the same band that smooth dodge
    // points keep to in the dodge point test.
    EXPECT_LE(c, -0.1f);
    EXPECT_GE(c, -0.35f);
    // Holding a power-up it roams again.
    bot(2).setEnabled(true);
    ASSERT_TRUE(BotsDebug::GiveItem(bot(2), "shroom"));
    runSeconds(0.3);
    EXPECT_FALSE(brain->Hunting());
}

TEST_F(BaseMovementBrainTest, DodgePointsLieOffToTheSideBehindTheBot) {
    LevelRow row = collecting();
    startStill(row);
    Bot& b = bot(0);
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "sharp");
        // The smooth band ends about 110 degrees from the facing, the sharp one about 127, so a
        // sharp dodge may turn the bot further back.
        const float lower = smooth ? -0.35f : -0.6f;
        int inBand = 0;
        for (int i = 0; i < 40; ++i) {
            const float c = cosineTo(b, b.mb->GetDodgePoint(smooth));
            if (c <= -0.1f && c >= lower)
                ++inBand;
        }
        // Only when 51 draws all miss the band is a place outside it kept.
        EXPECT_GE(inBand, 38);
    }
    int inFront = 0;
    // A cosine above 0.15 means within about 81 degrees of the facing. As with the dodge points,
    // two of the forty draws may miss.
    for (int i = 0; i < 40; ++i)
        inFront += cosineTo(b, b.mb->GetFrontPoint()) > 0.15f ? 1 : 0;
    EXPECT_GE(inFront, 38);
}

TEST_F(BaseMovementBrainTest, ADodgeSaveTurnsTheBotAwayOncePerCooldown) {
    LevelRow row = collecting();
    row.stupidBots = false;
    startStill(row);
    Bot& b = bot(0);
    Bot& other = bot(1);
    // With its tail script off, the other bot no longer drags the part back into line, and it
    // stays where the test puts it.
    other.tail->setEnabled(false);
    engine::GameObject& part = other.tail->snakeParts.at(2)->gameObject();
    part.transform().setPosition(b.transform().position() + b.transform().forward() * 6.f);
    // Moving the transform alone is not enough: the ray meets the collider, whose pose must be
    // brought up to date by hand because no frame runs in between.
    part.getComponent<engine::Collider>()->syncPose();
    BaseMovementBrain& brain = *b.mb;
    brain.chaseTarget = true;
    b.mb->CheckDodgeSave();
    const double saved = brain.lastSavedTime;
    EXPECT_NEAR(saved, world().time().time(), 1e-9);
    // A save also counts as a direction switch, which keeps the regular switch from replacing the
    // dodge point right afterwards.
    EXPECT_DOUBLE_EQ(brain.lastDirectionSwitchTime, saved);
    EXPECT_FALSE(brain.chaseTarget);
    // A dodge point: off to the side behind the bot.
    EXPECT_LE(cosineTo(b, b.ai->destination()), -0.1f);
    // Within the cooldown nothing happens.
    runSeconds(1.0);
    b.mb->CheckDodgeSave();
    EXPECT_DOUBLE_EQ(brain.lastSavedTime, saved);
    // 1.0 + 2.6 = 3.6 s since the save, just past the starting cooldown of 3.5 s. The part still
    // lies ahead, so the next check saves again.
    runSeconds(2.6);
    b.mb->CheckDodgeSave();
    EXPECT_GT(brain.lastSavedTime, saved);
}

// When the dodge save is due, the bot's contact ray looks as far ahead as the
// dodge ray, so that one cast answers both; what it sees beyond its own
// reach must still go unnoticed by the contact rule.
TEST_F(BaseMovementBrainTest, WhileADodgeSaveIsDueFoodIsSightedOnlyWithinTheContactReach) {
    LevelRow row = collecting();
    row.stupidBots = false;
    startStill(row);
    Bot& b = bot(0);
    // Four seconds outlast the 3.5 s save cooldown, which makes the save due.
    runSeconds(4.0);
    ASSERT_TRUE(b.mb->DodgeSaveDue());
    const engine::Transform& tr = b.transform();
    engine::GameObject* food =
        pool().SpawnFromPool(ObjectPooler::kPoints, tr.position() + tr.forward() * 6.5f, tr.rotation());
    ASSERT_NE(food, nullptr);
    // The point's collider right on the line the rays run along.
    engine::Collider& collider = *food->getComponent<engine::Collider>();
    // The collider's centre need not sit at the object's origin. The first placement and sync
    // measure the offset, and the second placement takes it off: a centre 0.4 above the origin
    // puts the origin 0.4 below the ray. Without the first sync the bounds would still describe
    // the old place.
    auto putOnTheRay = [&](float distance) {
        const glm::vec3 onTheRay = tr.position() + tr.forward() * distance;
        food->transform().setPosition(onTheRay);
        collider.syncPose();
        food->transform().setPosition(onTheRay - (collider.bounds().center() - onTheRay));
        collider.syncPose();
    };
    putOnTheRay(6.5f);
    b.mb->chaseTarget = false;
    // Kept for an exact comparison: a sighting would write a new destination, while an unnoticed
    // point leaves the very same value.
    const glm::vec3 destination = b.ai->destination();
    b.CheckRays();
    EXPECT_FALSE(b.mb->chaseTarget);
    EXPECT_EQ(b.ai->destination(), destination);
    // The dodge ray reaches the point and turns the bot away.
    const double saved = b.mb->lastSavedTime;
    b.mb->CheckDodgeSave();
    EXPECT_GT(b.mb->lastSavedTime, saved);
    // The save has just stamped its time, so the cooldown starts over and the contact check that
    // follows runs with no save due.
    EXPECT_FALSE(b.mb->DodgeSaveDue());
    // Within the contact reach the point is sighted, due or not.
    putOnTheRay(3.f);
    b.mb->chaseTarget = false;
    b.CheckRays();
    EXPECT_TRUE(b.mb->chaseTarget);
}

TEST_F(BaseMovementBrainTest, StupidAndSuicideBotsNeverTurnAway) {
    for (const bool suicide : {false, true}) {
        SCOPED_TRACE(suicide ? "suicide" : "stupid");
        restartSession();
        LevelRow row;
        row.suicideBotBrains = suicide;
        row.stupidBots = !suicide;
        startStill(row);
        Bot& b = bot(0);
        bot(1).tail->setEnabled(false);
        engine::GameObject& part = bot(1).tail->snakeParts.at(2)->gameObject();
        // Three units is closer than the six at which an ordinary brain dodges in the cooldown
        // test, so distance cannot be why these bots stay on course.
        part.transform().setPosition(b.transform().position() + b.transform().forward() * 3.f);
        part.getComponent<engine::Collider>()->syncPose();
        const glm::vec3 destination = b.ai->destination();
        const double saved = b.mb->lastSavedTime;
        // Longer than the 3.5 s base cooldown, so a missing save cannot be put down to waiting
        // either.
        runSeconds(4.0);
        b.mb->CheckDodgeSave();
        EXPECT_DOUBLE_EQ(b.mb->lastSavedTime, saved);
        EXPECT_EQ(b.ai->destination(), destination);
    }
}

TEST_F(BaseMovementBrainTest, APowerUpAheadIsEvadedEvenWhileChasing) {
    LevelRow row = collecting();
    row.botsEvadePowerups = true;
    startStill(row);
    Bot& b = bot(0);
    EXPECT_TRUE(b.evadePowerUps);
    const engine::Transform& tr = b.transform();
    engine::GameObject* sword =
        pool().SpawnFromPool(ObjectPooler::kSwords, tr.position() + tr.forward() * 3.f, tr.rotation());
    ASSERT_NE(sword, nullptr);
    sword->getComponent<engine::Collider>()->syncPose();
    b.mb->chaseTarget = true;
    b.mb->lastSavedTime = 7.5;
    b.mb->CheckEvadePowerUp();
    EXPECT_FALSE(b.mb->chaseTarget);
    EXPECT_EQ(b.mb->powerUpToEvadeHit.gameObject(), sword);
    // Evading copies the time of the last save instead of the current time. The made-up 7.5 shows
    // which of the two was used.
    EXPECT_DOUBLE_EQ(b.mb->lastDirectionSwitchTime, 7.5) << "the next regular switch may come early";
    EXPECT_LE(cosineTo(b, b.ai->destination()), -0.1f);
}

TEST_F(BaseMovementBrainTest, AChaseKeepsItsDestinationUntilArrival) {
    LevelRow row = collecting();
    startStill(row);
    Bot& b = bot(0);
    // The bot has to be enabled and allowed to move, since the chase ends only when it really
    // travels to its goal.
    b.setEnabled(true);
    b.setDetectCollisionsRange(-1.f);
    b.ai->setCanMove(true);
    const engine::Transform& tr = b.transform();
    // Close enough to be reached well within the five seconds allowed below.
    const glm::vec3 goal = tr.position() + tr.forward() * 1.5f;
    b.ai->setDestination(goal);
    b.mb->chaseTarget = true;
    // Past the switch cooldown the chase goes on.
    b.mb->lastDirectionSwitchTime = -100.0;
    // The last switch was set far into the past, so the regular switch is long overdue; only the
    // running chase holds it back.
    b.mb->ControlChoosingPoints();
    EXPECT_EQ(b.ai->destination(), goal);
    // Arrival is seen from the brain clearing its own flag during the simulated frames; the test
    // does not measure the distance.
    ASSERT_TRUE(runUntil([&] { return !b.mb->chaseTarget; }, 5.0));
    EXPECT_NE(b.ai->destination(), goal) << "a new point once there";
}

TEST_F(BaseMovementBrainTest, WithNoPowerUpOfTheKindTheGoalItemLiesFiveUnitsAway) {
    LevelRow row;
    row.goal = eLevelGoal::collectSwords;
    row.goalAmount = 10;
    // No swords are laid out, so the search finds none and has to answer with a substitute place.
    row.swordsAmount = 0;
    startStill(row);
    const glm::vec3 from = bot(0).transform().position();
    // Repeated because the substitute may differ from call to call; its distance from the asking
    // bot must not.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(glm::distance(BasePowerUp::GetClosestPowerUp(eLevelGoal::collectSwords, from), from), 5.f,
                    1e-4f);
}

} // namespace
} // namespace orbit_test
