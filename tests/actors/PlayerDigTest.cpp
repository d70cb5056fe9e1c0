// The player's dig through the level object, in a booted level scene.
#include "actors/PlayerLevelFixture.h"
#include "platform/nav/PathAgent.h"

using namespace orbit_test;

// Starts digs on a booted level and checks where the worm comes out, how long that takes, how the
// exit effect behaves and what pause and stick do meanwhile. Where the exit matters, a test first
// works it out with its own ray, then digs and steps frames until IsDigging() turns false.
// wayThrough() has to run before Dig(), because it measures from where the worm stands at that
// moment. bootLevel() comes first in every test, since player() dereferences an instance that
// exists only once a level is up.
class PlayerDigTest : public PlayerLevelFixture {
protected:
    // Where the worm standing at the top comes out, as the dig works it out.
    struct Way {
        // The worm's end position, 0.3 off the surface, whereas exitPoint lies on the surface
        // itself; length runs to target.
        glm::vec3 target;
        glm::vec3 exitPoint;
        glm::vec3 exitNormal;
        float length;
    };
    Way wayThrough() {
        const engine::Transform& t = player().transform();
        engine::RaycastHit hit;
        // The ray starts 100 units below the worm and runs back up, so it strikes the far side
        // from outside. This holds only while the level is less than 100 units thick under the
        // worm.
        EXPECT_TRUE(
            engine::Physics::raycast(t.position() - t.up() * 100.f, t.up(), hit, 150.f, engine::layerBit(0)));
        const glm::vec3 target = hit.point + hit.normal * 0.3f;
        return {target, hit.point, hit.normal, glm::distance(t.position(), target)};
    }
    // Null means no effect is showing: one hidden under the worm isn't found either, so a test
    // that needs it later must keep the pointer.
    engine::GameObject* findFx() {
        for (engine::GameObject* g : engine::World::current().findGameObjectsWithTag("Untagged"))
            if (g->name() == "DigOutFx")
                return g;
        return nullptr;
    }
    // Digs and returns the seconds until the worm is out.
    double digAndTime() {
        const double start = now();
        player().Dig();
        EXPECT_TRUE(player().IsDigging());
        EXPECT_TRUE(runUntil([&] { return !player().IsDigging(); }, 30.0));
        return now() - start;
    }
};

TEST_F(PlayerDigTest, ADigLastsItsDistanceOverTheDigSpeedAndAtLeastOneSecond) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    const Way way = wayThrough();
    ASSERT_GT(way.length, 10.f);
    struct Case {
        float digSpeed;
        double seconds;
    };
    // With a length of 12, the speeds 3, 13 and 100 would give 4, 0.92 and 0.12 seconds; the last
    // two are raised to the one-second minimum.
    const Case cases[] = {{way.length / 4.f, 4.0}, {way.length + 1.f, 1.0}, {100.f, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digSpeed);
        // Each case boots afresh, so the worm digs from the start position again and not from the
        // last exit.
        ASSERT_TRUE(bootLevel());
        startMatch();
        player().digSpeed = c.digSpeed;
        const Way here = wayThrough();
        const double seconds = digAndTime();
        EXPECT_NEAR(seconds, c.seconds, 2.5 * kFrame);
        // Slightly more than the 0.3 offset, so a worm resting on the exit point itself passes
        // too.
        EXPECT_LT(glm::distance(player().transform().position(), here.target), 0.35f)
            << "out on the far side";
        EXPECT_TRUE(player().ai->canMove());
    }
}

TEST_F(PlayerDigTest, TheExitEffectAppearsOnceAtThreeQuartersBelowTheExit) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    player().digSpeed = wayThrough().length / 2.f; // two seconds
    const Way way = wayThrough();
    const double start = now();
    player().Dig();
    ASSERT_TRUE(runUntil([&] { return findFx() != nullptr; }, 5.0));
    // Three quarters of the two-second dig is 1.5 seconds.
    EXPECT_NEAR(now() - start, 1.5, 2.5 * kFrame);
    engine::GameObject* fx = findFx();
    EXPECT_LT(glm::distance(fx->transform().position(), way.exitPoint - way.exitNormal * 0.1f), 1e-3f);
    EXPECT_LT(glm::distance(fx->transform().up(), way.exitNormal), 1e-3f);
    EXPECT_EQ(fx->transform().localScale(), glm::vec3(1.f));
    ASSERT_TRUE(runUntil([&] { return !player().IsDigging(); }, 5.0));
    EXPECT_TRUE(fx->activeSelf()) << "still shown for a second";
    runSeconds(1.05);
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(fx->parent(), &player().gameObject());
    EXPECT_FALSE(player().fxSpawned);
    int count = 0;
    for (engine::GameObject* g : engine::World::current().findGameObjectsWithTag("Untagged"))
        if (g->name() == "DigOutFx")
            ++count;
    EXPECT_EQ(count, 0) << "the only effect now hangs hidden under the worm";
}

TEST_F(PlayerDigTest, DiggingInRageEnlargesTheEffectByTheShroomBoost) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    player().inRageMode = true;
    player().Dig();
    ASSERT_TRUE(runUntil([&] { return findFx() != nullptr; }, 5.0));
    // Twice the scale of 1 that the effect has in an ordinary dig.
    EXPECT_EQ(findFx()->transform().localScale(), glm::vec3(2.f));
}

TEST_F(PlayerDigTest, ADigEndingDuringAPauseLeavesTheWormStillUntilTheGameResumes) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    player().Dig();
    levelManager()->OnPauseAfterPlayTime();
    // The dig itself runs on through the pause; only the movement afterwards is held back.
    ASSERT_TRUE(runUntil([&] { return !player().IsDigging(); }, 5.0));
    EXPECT_FALSE(player().ai->canMove());
    levelManager()->ResumeGameAfterPause();
    EXPECT_TRUE(player().ai->canMove());
}

TEST_F(PlayerDigTest, ADigWithNothingToComeOutOfEndsAtOnceWhereItBegan) {
    ASSERT_TRUE(bootLevel());
    player().ai->setEnabled(false);
    // So far to the side that the upward ray meets no level.
    player().transform().setPosition(glm::vec3(60.f, 0.f, 0.f));
    const glm::vec3 at = player().transform().position();
    player().Dig();
    runFrames(2);
    EXPECT_FALSE(player().IsDigging());
    EXPECT_EQ(player().transform().position(), at);
}

TEST_F(PlayerDigTest, ThePlayersDigBeginsToMoveInTheFrameAfterItStarts) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    const glm::vec3 start = player().transform().position();
    player().Dig();
    // Dig() only starts the move, so code reading the position in the same frame still gets the
    // old one.
    EXPECT_EQ(player().transform().position(), start);
    runFrames(1);
    EXPECT_NE(player().transform().position(), start);
}

TEST_F(PlayerDigTest, WhileDiggingTheWormIgnoresTheStick) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    // At one unit per second the dig lasts as many seconds as its length, far beyond the frames
    // run here. Were it to end early, the stick would steer again and change the destination.
    player().digSpeed = 1.f;
    player().Dig();
    runFrames(3);
    const glm::vec3 destination = player().ai->destination();
    joystick->set(1.f, 0.f);
    runSeconds(0.3);
    EXPECT_EQ(player().ai->destination(), destination);
}
