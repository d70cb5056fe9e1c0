// The bot's contact rule, row by row, on real worms of a real level: the
// subject bot meets a tail part or a head of another bot or of the player (or
// a tagged object that is neither) in normal, rage and shovel mode.
#include <string>

#include "actors/ActorTailPart.h"
#include "bots/BotsTestFixture.h"
#include "stats/PlayerTracker.h"

namespace orbit_test {
namespace {

// Hands contacts to bot 0 and checks who dies, whose tail is cut and whom the kill is credited to.
// The table test sets the mode flags, picks a collider and passes a made-up hit straight to
// ProcessHit, so its rows depend on no ray. The later tests place real tail parts near a head and
// call CheckRays, which has to find them by itself. Bot 1 serves as the other bot throughout, and
// the worms are held still so that nothing but the tested call brings them into contact.
enum class Mode { normal, rage, shovel, rageAndShovel };
// The raging variants use the same collider as their plain ones; they differ only in the rage flag
// set on the target before the hit.
enum class Target {
    botTail,
    ragingBotTail,
    playerTail,
    botHead,
    ragingBotHead,
    playerHead,
    ragingPlayerHead,
    neither
};
// One outcome per row. Each check compares a state with "is this the outcome", so a row also fails
// when something else happens as well.
enum class Outcome { subjectDies, otherBotDies, playerDies, otherBotTailCut, playerTailCut, nothing };

struct ContactRow {
    const char* name;
    Mode mode;
    Target target;
    Outcome outcome;
    // What ProcessHit must return. It is not a sign of survival: a raging subject that dies on the
    // player's tail returns true, while the normal rows return false with the subject dead.
    bool returns;
    // Expected rise of the player's WormsKilled. It is 1 just where the subject dies on the
    // player's tail or head, and 0 when it dies on another bot.
    int killsCredited;
};

class BotContactsTest : public BotsFixture {
protected:
    // Three still bots; bot 0 is the subject.
    void SetUp() override {
        BotsFixture::SetUp();
        LevelRow row;
        row.botAmount = 3;
        startStillMatch(row);
    }

    int kills() { return PlayerTracker::GetTracker("PLAYER").LevelStats().WormsKilled(); }

    // A hit on the target's collider at the given distance.
    engine::RaycastHit hitOn(engine::Collider* collider, float distance = 0.1f) {
        // Only these three fields are filled in. The point is the centre of the collider's object,
        // not a spot on its surface, and the default distance of 0.1 lies within the reach of
        // 0.35.
        engine::RaycastHit hit;
        hit.collider = collider;
        hit.point = collider->transform().position();
        hit.distance = distance;
        return hit;
    }
    engine::Collider* colliderOf(engine::GameObject& g) { return g.getComponent<engine::Collider>(); }
    // The index counts from the part nearest the head, and at() throws if the tail is too short. A
    // fresh tail has at least five parts, so the indices up to 3 used here exist.
    engine::GameObject& botPart(Bot& b, int i) {
        return b.tail->snakeParts.at(static_cast<size_t>(i))->gameObject();
    }
    engine::GameObject& playerPart(int i) {
        return SnakeTail::Instance->snakeParts.at(static_cast<size_t>(i))->gameObject();
    }
    // Either flag counts as a kill, so a player already in its resurrection phase is not mistaken
    // for one that was spared.
    bool playerKilled() { return player().IsDead() || player().resurrectionInvis; }
};

TEST_F(BotContactsTest, EveryRowOfTheTable) {
    const ContactRow rows[] = {
        {"rage, tail of a bot not in rage", Mode::rage, Target::botTail, Outcome::otherBotDies, true, 0},
        {"rage, tail of the player", Mode::rage, Target::playerTail, Outcome::subjectDies, true, 1},
        {"rage, tail of a raging bot", Mode::rage, Target::ragingBotTail, Outcome::subjectDies, true, 0},
        {"rage, head of a bot", Mode::rage, Target::botHead, Outcome::otherBotDies, true, 0},
        {"rage, head of a raging bot", Mode::rage, Target::ragingBotHead, Outcome::otherBotDies, true, 0},
        {"rage, head of the player", Mode::rage, Target::playerHead, Outcome::playerDies, true, 0},
        {"rage, neither part nor actor", Mode::rage, Target::neither, Outcome::nothing, false, 0},
        {"shovel, tail of a bot", Mode::shovel, Target::botTail, Outcome::otherBotTailCut, true, 0},
        {"shovel, tail of a raging bot", Mode::shovel, Target::ragingBotTail, Outcome::otherBotTailCut, true,
         0},
        {"shovel, tail of the player", Mode::shovel, Target::playerTail, Outcome::playerTailCut, true, 0},
        {"shovel, head of a bot not in rage", Mode::shovel, Target::botHead, Outcome::otherBotDies, true, 0},
        {"shovel, head of the player not in rage", Mode::shovel, Target::playerHead, Outcome::playerDies,
         true, 0},
        {"shovel, head of a raging bot", Mode::shovel, Target::ragingBotHead, Outcome::subjectDies, true, 0},
        {"shovel, head of the raging player", Mode::shovel, Target::ragingPlayerHead, Outcome::subjectDies,
         true, 1},
        {"shovel, neither part nor actor", Mode::shovel, Target::neither, Outcome::nothing, false, 0},
        {"rage and shovel act as rage", Mode::rageAndShovel, Target::botTail, Outcome::otherBotDies, true, 0},
        {"normal, tail of a bot", Mode::normal, Target::botTail, Outcome::subjectDies, false, 0},
        {"normal, tail of the player", Mode::normal, Target::playerTail, Outcome::subjectDies, false, 1},
        {"normal, head of a bot", Mode::normal, Target::botHead, Outcome::subjectDies, false, 0},
        {"normal, head of the player", Mode::normal, Target::playerHead, Outcome::subjectDies, false, 1},
        {"normal, neither part nor actor", Mode::normal, Target::neither, Outcome::subjectDies, false, 0},
    };
    bool first = true;
    for (const ContactRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row uses the match from SetUp. Each later one needs a new session, because the
        // row before may have killed a worm, marked a cut or left a rage flag set.
        if (!first) {
            restartSession();
            LevelRow level;
            level.botAmount = 3;
            // A failed boot leaves the whole test, not just this row, since the bots fetched below
            // would not be there.
            ASSERT_TRUE(bootMatch(level)) << logText();
            freezePlayer();
            for (Bot* b : spawned())
                freeze(*b);
        }
        first = false;
        Bot& subject = bot(0);
        Bot& other = bot(1);
        // The combined mode sets both flags, which shows which one wins: on a bot's tail rage
        // kills the other bot, where shovel alone would only cut at part 2.
        subject.inRageMode = row.mode == Mode::rage || row.mode == Mode::rageAndShovel;
        subject.inShovelMode = row.mode == Mode::shovel || row.mode == Mode::rageAndShovel;

        engine::Collider* collider = nullptr;
        switch (row.target) {
        case Target::ragingBotTail:
            other.inRageMode = true;
            [[fallthrough]];
        case Target::botTail:
            // Part 2 is the index expected in deadPartIndex after a shovel cut; the player's part
            // 1 below plays the same role.
            collider = colliderOf(botPart(other, 2));
            break;
        case Target::playerTail:
            collider = colliderOf(playerPart(1));
            break;
        case Target::ragingBotHead:
            other.inRageMode = true;
            [[fallthrough]];
        case Target::botHead:
            collider = colliderOf(other.gameObject());
            break;
        case Target::ragingPlayerHead:
            player().inRageMode = true;
            [[fallthrough]];
        case Target::playerHead:
            collider = colliderOf(player().gameObject());
            break;
        case Target::neither: {
            // The stray carries a tail's tag and bot 1's layer but no tail part component, so tag
            // and layer alone must not make it a worm. In rage and shovel mode it is ignored; in
            // normal mode it still kills the subject.
            engine::GameObject* stray = engine::GameObject::create("Stray");
            stray->setTag("EnemyTail");
            stray->setLayer(12);
            collider = stray->addComponent<engine::SphereCollider>();
            break;
        }
        }
        ASSERT_NE(collider, nullptr);
        // Both counts are taken after the set-up and before the hit, so the checks below measure
        // this one contact.
        const int otherParts = other.tail->PartsCount();
        const int killsBefore = kills();

        EXPECT_EQ(subject.ProcessHit(hitOn(collider)), row.returns);

        EXPECT_EQ(subject.IsDead(), row.outcome == Outcome::subjectDies);
        EXPECT_EQ(other.IsDead(), row.outcome == Outcome::otherBotDies);
        EXPECT_EQ(playerKilled(), row.outcome == Outcome::playerDies);
        // A cut waits for the tail's next step; a death drops the whole tail (index 0).
        EXPECT_EQ(other.tail->deadPartIndex, row.outcome == Outcome::otherBotTailCut ? 2
                                             : row.outcome == Outcome::otherBotDies  ? 0
                                                                                     : -1);
        // When the player dies its tail index is left unchecked. In the other rows it must be 1
        // after a cut and -1 otherwise.
        if (row.outcome != Outcome::playerDies) {
            EXPECT_EQ(SnakeTail::Instance->deadPartIndex, row.outcome == Outcome::playerTailCut ? 1 : -1);
        }
        EXPECT_EQ(kills() - killsBefore, row.killsCredited);
        // Even a cut or killed bot still has its full count here, because no physics step has run
        // since the hit.
        EXPECT_EQ(other.tail->PartsCount(), otherParts);
        if (row.outcome == Outcome::subjectDies) {
            // Death takes effect within the call: the object is already switched off, and its tail
            // is marked to drop from index 0.
            EXPECT_FALSE(subject.gameObject().activeSelf());
            EXPECT_EQ(subject.tail->deadPartIndex, 0);
        }
    }
}

TEST_F(BotContactsTest, WhatLiesBeyondTheReachOrIsNoWormIsPassedOver) {
    Bot& subject = bot(0);
    Bot& other = bot(1);
    // A tail part 1 unit away: beyond the reach of 0.35.
    EXPECT_TRUE(subject.ProcessHit(hitOn(colliderOf(botPart(other, 1)), 1.f)));
    EXPECT_FALSE(subject.IsDead());
    EXPECT_FALSE(other.IsDead());
    // A food point right ahead is no worm.
    engine::GameObject* food = pool().SpawnFromPool(
        ObjectPooler::kPoints, subject.transform().position() + subject.transform().forward() * 0.2f,
        subject.transform().rotation());
    ASSERT_NE(food, nullptr);
    // The default distance of 0.1 is within reach, so it is being food, not being far away, that
    // spares the subject.
    EXPECT_TRUE(subject.ProcessHit(hitOn(colliderOf(*food))));
    EXPECT_FALSE(subject.IsDead());
}

TEST_F(BotContactsTest, FoodSightedAheadBecomesTheDestination) {
    Bot& subject = bot(0);
    // Starts from false, so that true afterwards can only come from the sighting.
    subject.mb->chaseTarget = false;
    const engine::Transform& tr = subject.transform();
    engine::GameObject* food =
        pool().SpawnFromPool(ObjectPooler::kPoints, tr.position() + tr.forward() * 3.f, tr.rotation());
    ASSERT_NE(food, nullptr);
    engine::RaycastHit hit = hitOn(colliderOf(*food), 3.f);
    EXPECT_TRUE(subject.ProcessHit(hit));
    EXPECT_TRUE(subject.mb->chaseTarget);
    // The goal lies one unit past the food on the line from the head: food 3 units ahead gives a
    // destination about 4 units ahead.
    const glm::vec3 beyond = hit.point + glm::normalize(hit.point - tr.position());
    EXPECT_LT(glm::distance(subject.ai->destination(), beyond), 1e-4f);
}

TEST_F(BotContactsTest, ARealRayIntoAnotherBotsTailKillsTheBot) {
    Bot& subject = bot(0);
    Bot& other = bot(1);
    const engine::Transform& tr = subject.transform();
    engine::GameObject& part = botPart(other, 3);
    // The other tail no longer follows its head, so the part stays put.
    other.tail->setEnabled(false);
    // The 0.45 is measured to the part's centre; a ray from the head meets the collider's surface
    // sooner.
    part.transform().setPosition(tr.position() + tr.forward() * 0.45f);
    // No physics step runs between the move and the rays, so the collider is given its new pose by
    // hand.
    colliderOf(part)->syncPose();
    subject.CheckRays();
    EXPECT_TRUE(subject.IsDead());
    EXPECT_FALSE(other.IsDead());
}

TEST_F(BotContactsTest, ThePlayersRealRaysFindABotsTailBesideItAndNothingWhenNoneIsNear) {
    Bot& other = bot(1);
    other.tail->setEnabled(false);
    // The still match numbs the player; here it feels contacts again.
    player().setDetectCollisionsRange(0.35f);
    const engine::Transform& tr = player().transform();
    // Nothing near: the rays find nothing and the player lives.
    player().CheckRays();
    // This first pass is the control: it ties the death below to the part moved in between.
    EXPECT_FALSE(playerKilled());
    // A part of the other bot's tail just off the player's right side.
    engine::GameObject& part = botPart(other, 3);
    part.transform().setPosition(tr.position() + tr.right() * 0.4f);
    colliderOf(part)->syncPose();
    player().CheckRays();
    EXPECT_TRUE(playerKilled());
}

TEST_F(BotContactsTest, OnlySuicideBotsLookToTheirSides) {
    for (bool suicide : {false, true}) {
        SCOPED_TRACE(suicide ? "suicide bot" : "ordinary bot");
        // The brain is chosen by the level row at boot, so each pass needs its own match, and the
        // one from SetUp goes unused.
        restartSession();
        LevelRow level;
        level.botAmount = 3;
        level.suicideBotBrains = suicide;
        ASSERT_TRUE(bootMatch(level)) << logText();
        freezePlayer();
        for (Bot* b : spawned())
            freeze(*b);
        Bot& subject = bot(0);
        Bot& other = bot(1);
        ASSERT_EQ(subject.isSuicideBotBrain, suicide);
        other.tail->setEnabled(false);
        // Part 2 goes to the right and part 3 to the left. Both are in place before the single
        // CheckRays call, so a hit on either side is enough.
        for (const float side : {1.f, -1.f}) {
            engine::GameObject& part = botPart(other, side > 0 ? 2 : 3);
            part.transform().setPosition(subject.transform().position() +
                                         subject.transform().right() * (0.4f * side));
            colliderOf(part)->syncPose();
        }
        // Nothing lies straight ahead.
        subject.CheckRays();
        // Both passes use the same layout, so only the brain can explain a different result.
        EXPECT_EQ(subject.IsDead(), suicide);
    }
}

} // namespace
} // namespace orbit_test
