// The preys on a real prey level (the pizza): who eats them, the second of
// immunity of a reused prey, their walk and turns, the ground they need,
// their health bar, and a prey level's food.
#include <set>

#include "actors/ActorMaterialsController.h"
#include "actors/ActorTailPart.h"
#include "bots/BotsTestFixture.h"
#include "bots/PreyBot.h"
#include "bots/PreyHealthBar.h"
#include "content/actors/ActorContent.h"
#include "content/bots/LevelModeContent.h"
#include "items/PoolObject.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/NavGraph.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

namespace orbit_test {
namespace {

// The pizza's place in the built-in level order.
constexpr int kPreyLevelIndex = 8;

// Runs matches on the prey level with the player and the bots frozen, so that preys are the things
// that move. Most tests take a prey from the pool with preyAt, set its fields by hand, step the
// physics or the frames, and then compare scores, tail lengths and pool state with values read
// beforehand. The pool hands used objects out again, and a reused prey behaves differently from a
// fresh one, so the order in which a test takes and returns preys matters.
class PreyBotTest : public BotsFixture {
protected:
    void startStill(LevelRow row) {
        ASSERT_TRUE(bootMatch(row, kPreyLevelIndex)) << logText();
        freezePlayer();
        for (Bot* b : spawned())
            freeze(*b);
    }
    // A prey from the pool standing on the surface nearest to `near`,
    // facing along the surface.
    PreyBot* preyAt(const glm::vec3& near) {
        // The requested point only picks a place: the prey stands on the nearest graph point, with
        // its up axis turned onto the surface normal there.
        const engine::NavHit ground = engine::PathAgent::graph()->nearestPoint(near);
        const glm::quat rotation = engine::rotations::fromToRotation(glm::vec3(0, 1, 0), ground.normal);
        engine::GameObject* g = pool().SpawnFromPool(ObjectPooler::kPreys, ground.point, rotation);
        // A pool that hands out nothing gives a null here, which is why callers assert the result
        // before using it.
        return g ? g->getComponent<PreyBot>() : nullptr;
    }
    // The bot grows to that many parts and crawls until its tail is laid
    // out behind it, then stops again.
    void stretchTail(Bot& b, int parts) {
        while (b.tail->PartsCount() < parts)
            b.tail->AddPart();
        // The bot was frozen by startStill, so both the component and its path agent have to be
        // switched on again before it can crawl.
        b.setEnabled(true);
        b.ai->setCanMove(true);
        runSeconds(2.5);
        freeze(b);
        runSeconds(0.1);
        ASSERT_FALSE(b.IsDead());
        // The last part must lie clear of the head; otherwise a prey put on the tail could touch
        // the head instead and test the wrong kind of contact.
        ASSERT_GT(glm::distance(b.tail->snakeParts.back()->position(), b.transform().position()), 1.2f);
    }
    static int walking() {
        return static_cast<int>(engine::World::current().findObjectsOfType<PreyBot>().size());
    }
    int foodOut() {
        // Pooled points keep their tag while inactive, so only those active in the hierarchy count
        // as food on the level.
        int n = 0;
        for (engine::GameObject* g : world().findGameObjectsWithTag("Point"))
            if (g->activeInHierarchy())
                ++n;
        return n;
    }
    // The prey's heading projected on the plane of its up.
    static glm::vec3 heading(const PreyBot& prey) {
        const glm::vec3 f = prey.transform().forward(), up = prey.transform().up();
        // Taking away the part of forward that runs along up leaves the direction in the surface
        // plane, so a tilt of the prey does not read as a turn. Forward must not be parallel to
        // up, or there would be nothing left to normalize.
        return glm::normalize(f - up * glm::dot(f, up));
    }
    // A point on the middle of the pizza's top, away from the player.
    glm::vec3 openGround() {
        const glm::vec3 worm = player().transform().position();
        // The tiny offset keeps the vector from being zero when the worm is exactly on the
        // vertical axis. For a worm at x = 2, z = 0 the direction is about (-1, 0, 0), and the
        // returned point is about (-3, 3, 0).
        const glm::vec3 away = glm::normalize(glm::vec3(-worm.x, 0.f, -worm.z) + glm::vec3(1e-3f, 0, 0));
        return away * 3.f + glm::vec3(0, 3.f, 0);
    }
};

TEST_F(PreyBotTest, NoWormWearsThePreysRedNorTheFoodsColour) {
    LevelRow row;
    row.botAmount = 15;
    startStill(row);
    ActorMaterialsController* colours = ActorMaterialsController::Instance.get();
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->foodColours.size(), 2u) << "the points and the preys";
    std::vector<engine::MaterialPtr> worn = {player().chosenMaterial};
    for (Bot* b : spawned())
        worn.push_back(b->chosenMaterial);
    // The player and 15 bots; a null entry still counts here and is skipped in the colour check.
    ASSERT_EQ(worn.size(), 16u);
    // And the worms still to come (respawns), round the whole list twice.
    for (int i = 0; i < 32; ++i)
        worn.push_back(colours->GetRandomMaterial());
    int plain = 0;
    for (const engine::MaterialPtr& m : worn) {
        if (!m)
            continue; // a bot in a skin of its own
        ++plain;
        for (const glm::vec4& food : {preyColour(), foodColour()})
            EXPECT_FALSE(ActorMaterialsController::ColorEquals(
                m->color, food, ActorMaterialsController::kLevelColorTolerance))
                << m->name;
    }
    // Null materials are skipped above, so this keeps the test from passing with hardly a colour
    // compared. There are 48 entries: 16 worms and 32 later draws.
    EXPECT_GE(plain, 8) << "most worms wear a colour";
}

TEST_F(PreyBotTest, ThePizzaIsAPreyLevelWithAPreysPool) {
    LevelRow row;
    row.botAmount = 0;
    startStill(row);
    EXPECT_EQ(activeScene(), "PizzaFlat_abstract");
    EXPECT_EQ(levelKindOf("PizzaFlat_abstract"), LevelKind::prey);
    EXPECT_TRUE(PointsGenerator::Instance->genocideMode);
    EXPECT_FALSE(CloudBot::Instance);
    EXPECT_TRUE(pool().hasPool(ObjectPooler::kPreys));
    EXPECT_TRUE(pool().isFixedSize(ObjectPooler::kPreys));
}

TEST_F(PreyBotTest, APreyTouchingABotsTailCreditsThatBotOnePointAndOnePart) {
    LevelRow row;
    row.botAmount = 2;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    Bot& b = bot(0);
    stretchTail(b, 8);
    // Read after stretchTail, which itself adds parts and lets the bot crawl; earlier values would
    // mix that growth with the prey's credit.
    const int score = b.levelGoalScore(), parts = b.tail->PartsCount();
    const int otherScore = bot(1).levelGoalScore(), playerScore = player().levelGoalScore();
    ActorTailPart& part = *b.tail->snakeParts.back()->gameObject().getComponent<ActorTailPart>();
    PreyBot* prey = preyAt(part.transform().position());
    ASSERT_NE(prey, nullptr);
    // A walking prey could leave the part before the contact is processed, so it is held on the
    // spot.
    prey->speed = 0.f;
    runPhysicsStep();
    runPhysicsStep();
    EXPECT_FALSE(prey->gameObject().activeSelf()) << "eaten";
    EXPECT_TRUE(prey->getComponent<PoolObject>()->isPooled);
    // That part or its neighbour: the touch takes the first part it finds.
    ASSERT_TRUE(prey->tailInTouch) << "head "
                                   << (prey->actorInTouch ? prey->actorInTouch->gameObject().name() : "none");
    EXPECT_EQ(prey->tailInTouch->thisActor.get(), &b);
    EXPECT_LT(glm::distance(prey->tailInTouch->transform().position(), part.transform().position()), 1.f);
    EXPECT_EQ(b.levelGoalScore(), score + 1);
    EXPECT_EQ(b.tail->PartsCount(), parts + 1);
    // The other bot and the player must stay as they were: the credit goes to the owner of the
    // touched part and to nobody else.
    EXPECT_EQ(bot(1).levelGoalScore(), otherScore);
    EXPECT_EQ(player().levelGoalScore(), playerScore);
}

TEST_F(PreyBotTest, APreyTouchingAHeadFeedsItAndFiresItsEatAnimation) {
    LevelRow row;
    row.botAmount = 1;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    Bot& b = bot(0);
    const int score = b.levelGoalScore(), parts = b.tail->PartsCount();
    // The trigger may have fired before, so the test compares against this count rather than
    // expecting exactly one.
    const int eats = b._animator->triggerCount("Eat");
    PreyBot* prey = preyAt(b.transform().position() + b.transform().forward() * 0.2f);
    ASSERT_NE(prey, nullptr);
    prey->speed = 0.f;
    runPhysicsStep();
    runPhysicsStep();
    EXPECT_EQ(prey->actorInTouch.get(), &b);
    EXPECT_EQ(b.levelGoalScore(), score + 1);
    EXPECT_EQ(b.tail->PartsCount(), parts + 1);
    EXPECT_EQ(b._animator->triggerCount("Eat"), eats + 1);
}

TEST_F(PreyBotTest, AReusedPreyIsImmuneForItsFirstSecondWhileAFreshOneIsEatenAtOnce) {
    LevelRow row;
    row.botAmount = 1;
    row.goal = eLevelGoal::collectPoints;
    row.goalAmount = 100;
    startStill(row);
    Bot& b = bot(0);
    stretchTail(b, 8);
    // A copy of the position, not a reference to the part: both preys are put at the same place
    // even though the tail gains a part in between.
    const glm::vec3 at = b.tail->snakeParts.back()->position();

    PreyBot* fresh = preyAt(at);
    ASSERT_NE(fresh, nullptr);
    fresh->speed = 0.f;
    const int score = b.levelGoalScore();
    runPhysicsStep();
    runPhysicsStep();
    EXPECT_FALSE(fresh->gameObject().activeSelf()) << "a first-time prey is eaten at once";
    EXPECT_EQ(b.levelGoalScore(), score + 1);
    EXPECT_FALSE(fresh->checkCollisions);

    // The pool hands the same object out again.
    PreyBot* reused = preyAt(at);
    // The rest of the test depends on getting the very same object back; another prey from the
    // pool would be fresh and have no immunity.
    ASSERT_EQ(reused, fresh);
    const double handedOut = now();
    EXPECT_NEAR(reused->timeToDisableInvis, handedOut + 1.0, 1e-6);
    // The prey already stands on the tail, so it is eaten as soon as the immunity ends, and the
    // time measured is the length of the immunity.
    ASSERT_TRUE(runUntil([&] { return !reused->gameObject().activeSelf(); }, 2.0));
    const double eatenAfter = now() - handedOut;
    EXPECT_GE(eatenAfter, 1.0 - 1e-6) << "immune for its first second";
    EXPECT_LE(eatenAfter, 1.0 + 0.05);
    EXPECT_EQ(b.levelGoalScore(), score + 2);
}

TEST_F(PreyBotTest, RotateChanceZeroWalksStraightAndAHundredTurnsAtEveryDecision) {
    LevelRow row;
    row.botAmount = 0;
    startStill(row);
    struct Case {
        float rotateChance;
        bool turns;
    };
    for (const Case c : {Case{0.f, false}, Case{100.f, true}}) {
        SCOPED_TRACE(c.rotateChance);
        PreyBot* prey = preyAt(openGround());
        ASSERT_NE(prey, nullptr);
        prey->rotateChance = c.rotateChance;
        prey->decisionDelay = 0.5f;
        prey->rotateDelay = 0.1f;
        // Clears any turn the prey came out of the pool with, so that the heading read below is
        // the one a straight walker has to keep.
        prey->targetY = 0.f;
        runFrames(1);
        const glm::vec3 startHeading = heading(*prey);
        const glm::vec3 start = prey->transform().position();
        int turnsStarted = 0;
        float lastTargetY = prey->targetY, farthestOff = 0.f;
        const double until = now() + 3.0;
        while (now() < until) {
            runFrames(1);
            ASSERT_TRUE(prey->gameObject().activeSelf()) << "the prey walked off the surface";
            // A turn is worked off toward zero, so a growing magnitude marks a new one: 0 to 30
            // counts, 30 to 25 does not. A new turn smaller than what is left of the last one
            // would go uncounted.
            if (prey->targetY != 0.f && prey->targetY != lastTargetY &&
                std::abs(prey->targetY) > std::abs(lastTargetY))
                ++turnsStarted;
            lastTargetY = prey->targetY;
            // The largest distance seen over the whole walk, so a short hop off the surface is
            // caught even if the prey comes back.
            farthestOff = std::max(
                farthestOff, engine::PathAgent::graph()->nearestPoint(prey->transform().position()).distance);
        }
        const float walked = glm::distance(start, prey->transform().position());
        EXPECT_GT(walked, 1.5f) << "it walks";
        EXPECT_LT(farthestOff, 0.05f) << "on the surface";
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN;
        // the clamp prevents that.
        const float turned =
            glm::degrees(std::acos(glm::clamp(glm::dot(startHeading, heading(*prey)), -1.f, 1.f)));
        if (c.turns) {
            // A decision every 0.6 s turns every time (a draw of about 0 aside).
            EXPECT_GE(turnsStarted, 4);
        } else {
            EXPECT_EQ(turnsStarted, 0);
            EXPECT_LT(turned, 5.f) << "straight ahead";
        }
        // The first case's prey leaves the level before the second case takes its own from the
        // pool.
        pool().ReturnToPool(&prey->gameObject());
    }
}

TEST_F(PreyBotTest, AngularSpeedFiveWorksOffThirtyDegreesInFiveFrames) {
    LevelRow row;
    row.botAmount = 0;
    startStill(row);
    PreyBot* prey = preyAt(openGround());
    ASSERT_NE(prey, nullptr);
    // With no chance of a turn, the prey's own decisions do not overwrite the targetY set below.
    prey->rotateChance = 0.f;
    prey->angularSpeed = 5.f;
    runFrames(2);
    const glm::vec3 before = heading(*prey);
    prey->targetY = 30.f;
    // Each frame takes 5 degrees off, but the fifth goes from 10 straight to 0: a remainder no
    // larger than one step is dropped, so the countdown ends at exactly zero.
    const float expected[] = {25.f, 20.f, 15.f, 10.f, 0.f};
    for (float left : expected) {
        runFrames(1);
        EXPECT_FLOAT_EQ(prey->targetY, left);
    }
    EXPECT_GT(glm::degrees(std::acos(glm::clamp(glm::dot(before, heading(*prey)), -1.f, 1.f))), 1.f)
        << "and the prey turned toward it";
}

TEST_F(PreyBotTest, APreyWhoseGroundRayFindsNothingGoesBackToItsPool) {
    LevelRow row;
    row.botAmount = 0;
    startStill(row);
    // Spawned directly and not through preyAt, which would have put it on the nearest ground.
    engine::GameObject* g =
        pool().SpawnFromPool(ObjectPooler::kPreys, glm::vec3(0.f, 40.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    ASSERT_NE(g, nullptr);
    runPhysicsStep();
    runPhysicsStep();
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(g->getComponent<PoolObject>()->isPooled);
}

TEST_F(PreyBotTest, APreyLevelsDeadTailTurnsIntoPreysAndNoFoodIsPlacedAtAll) {
    LevelRow row;
    row.botAmount = 1;
    startStill(row);
    runSeconds(3.2);
    EXPECT_EQ(foodOut(), 0);
    // Shows that the timer did run during the wait, so the missing food above is not just a
    // spawner that never started.
    EXPECT_GE(walking(), 1) << "the timer places preys";
    Bot& b = bot(0);
    while (b.tail->PartsCount() < 6)
        b.tail->AddPart();
    runSeconds(0.3);
    // Both counts are taken right before the death, as the timer has been adding preys all along;
    // the difference is then one prey for each tail part.
    const int parts = b.tail->PartsCount();
    const int before = pool().spawnedCount(ObjectPooler::kPreys);
    b.Die();
    runPhysicsStep();
    EXPECT_EQ(pool().spawnedCount(ObjectPooler::kPreys), before + parts);
    EXPECT_EQ(foodOut(), 0) << "no food at all";
    // Made where the parts lay, they cannot be eaten for their first second
    // (the tail they came from would take them straight back).
    int immune = 0;
    // Only preys handed out within the last tenth of a second have more than 0.9 s of their one
    // second left. That leaves out older preys from the timer, so the number must match the parts
    // exactly.
    for (PreyBot* prey : world().findObjectsOfType<PreyBot>())
        if (!prey->checkCollisions && prey->timeToDisableInvis > now() + 0.9)
            ++immune;
    EXPECT_EQ(immune, parts);
    runSeconds(3.0);
    EXPECT_EQ(foodOut(), 0);
}

TEST_F(PreyBotTest, TheHealthBarStaysHiddenAndFollowsDamageReports) {
    LevelRow row;
    row.botAmount = 0;
    startStill(row);
    PreyBot* prey = preyAt(openGround());
    ASSERT_NE(prey, nullptr);
    PreyHealthBar* bar = prey->getComponentInChildren<PreyHealthBar>();
    ASSERT_NE(bar, nullptr);
    runSeconds(1.0);
    EXPECT_FLOAT_EQ(bar->group->alpha, 0.f) << "nothing damages a prey";
    EXPECT_FLOAT_EQ(bar->foreground->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(bar->startHealth, prey->health);

    // The prey must stay on the level and in place through both bar transitions.
    prey->speed = 0.f;
    const float full = prey->health;
    // Changing health alone does not report anything; raising onDamageReceived is what tells the
    // bar. Half of the starting health gives a fill of 0.5.
    prey->health = full * 0.5f;
    prey->onDamageReceived.raise(prey);
    // The bar moves gradually, so the check waits for its full transition and a little more.
    runSeconds(bar->transitionDuration + 0.05);
    EXPECT_FLOAT_EQ(bar->group->alpha, 1.f);
    EXPECT_NEAR(bar->foreground->fillAmount(), 0.5f, 1e-4f);
    prey->health = 0.f;
    prey->onDamageReceived.raise(prey);
    runSeconds(bar->transitionDuration + 0.05);
    // At zero health the bar hides again, although a damage report normally shows it.
    EXPECT_FLOAT_EQ(bar->group->alpha, 0.f);
    EXPECT_FLOAT_EQ(bar->foreground->fillAmount(), 0.f);
}

} // namespace
} // namespace orbit_test
