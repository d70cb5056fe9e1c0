// The player's steering and speed rule, in a booted level scene.
#include <cmath>

#include "actors/PlayerLevelFixture.h"
#include "content/scenes/Scenes.h"
#include "items/SwordPowerUp.h"
#include "platform/graphics/Camera.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/PathAgent.h"

using namespace orbit_test;

namespace {
// A kind of sword of its own: not exactly the sword.
struct DerivedSword : SwordPowerUp {};
} // namespace

// Steers the worm with the fake joystick and judges the result by the agent's destination or by
// the heading projected onto the camera's view. Both helpers read the transform anew on each call,
// so a test that compares before and after must keep its own copy.
class PlayerSteeringTest : public PlayerLevelFixture {
protected:
    glm::vec3 forward() { return player().transform().forward(); }
    glm::vec3 position() { return player().transform().position(); }
};

TEST_F(PlayerSteeringTest, StickAtRestOrInsideTheDeadZoneKeepsTheHeading) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(0.5);
    // The diagonal (0.03, 0.04) also has length 0.05, so the dead zone is tried equally far from
    // rest on and off the axes.
    for (glm::vec2 stick :
         {glm::vec2(0.f), glm::vec2(0.05f, 0.f), glm::vec2(0.f, -0.05f), glm::vec2(0.03f, 0.04f)}) {
        SCOPED_TRACE(testing::Message() << stick.x << ", " << stick.y);
        joystick->set(stick);
        runFrames(1);
        const glm::vec3 f = forward();
        // Called by hand after the frame, so that the result and lastDir can be compared with a
        // heading read just before, with no movement in between.
        const glm::vec3 dir = player().MovementControl();
        EXPECT_NEAR(glm::distance(player().lastDir, f), 0.f, 1e-5f);
        EXPECT_NEAR(glm::distance(dir, f), 0.f, 1e-5f);
        player().UpdatePlayerTransform(dir);
        const float ahead = player().raycastRange * player().levelScale;
        // The destination is kept a fixed distance ahead, raycastRange scaled by the level, so
        // going straight means a point on the line of the current heading.
        EXPECT_NEAR(glm::distance(player().ai->destination(), position() + f * ahead), 0.f, 1e-4f);
    }
}

TEST_F(PlayerSteeringTest, StickRightTurnsTheWormTowardTheRightOfTheScreen) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(1.0);
    engine::Camera* cam = engine::Camera::main();
    // Projects the worm and a point half a unit ahead of it; the difference is the heading on
    // screen. Viewport units differ in width and height, but that can't change the sign of the
    // cross product below.
    auto screenHeading = [&] {
        const glm::vec3 a = cam->worldToViewportPoint(position());
        const glm::vec3 b = cam->worldToViewportPoint(position() + forward() * 0.5f);
        return glm::vec2(b.x - a.x, b.y - a.y);
    };
    const glm::vec2 before = screenHeading();
    joystick->set(1.f, 0.f);
    runSeconds(0.3);
    const glm::vec2 after = screenHeading();
    // The heading on screen turned clockwise (toward the right).
    EXPECT_LT(before.x * after.y - before.y * after.x, 0.f);
    EXPECT_GT(after.x, before.x);
}

TEST_F(PlayerSteeringTest, AtLevelEndTheStickHasNoEffect) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(0.5);
    levelManager()->setLevelStage(eLevelStage::levelEnd);
    // The same full deflection that turns the worm during play.
    joystick->set(1.f, 0.f);
    runFrames(1);
    const glm::vec3 f = forward();
    const glm::vec3 dir = player().MovementControl();
    EXPECT_NEAR(glm::distance(player().lastDir, f), 0.f, 1e-5f);
    EXPECT_NEAR(glm::distance(dir, f), 0.f, 1e-5f);
}

TEST_F(PlayerSteeringTest, ADisabledAgentKeepsItsDestinationWhileTheHeadStillTurns) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(0.5);
    player().ai->setEnabled(false);
    const glm::vec3 kept = player().ai->destination();
    const glm::quat before = player().transform().rotation();
    joystick->set(1.f, 0.f);
    runSeconds(0.2);
    // The destination must be exactly the old one, while the rotation must still change: the
    // head's turning doesn't depend on the agent being enabled.
    EXPECT_EQ(player().ai->destination(), kept);
    EXPECT_GT(engine::rotations::angle(before, player().transform().rotation()), 5.f);
}

TEST_F(PlayerSteeringTest, TheWormHandlesOnEveryLevel) {
    // Every level: the worm stays on the surface at its speed, the camera keeps
    // it in view, and a held stick turns it round in a circle of a few units.
    // The level order holds every level scene, the extra ones too.
    nlohmann::json order = nlohmann::json::array();
    for (const std::string& name : levelSceneNames())
        order.push_back({{"name", name}, {"scale", 1.0}});
    // Set before the first boot, and in the order of levelSceneNames(), so that an index into that
    // list also picks the level to boot.
    setRemoteDocument("levelsSettings", nlohmann::json{{"defaultLevels", order}}.dump());
    for (const std::string& name : levelSceneNames()) {
        SCOPED_TRACE(name);
        // The index comes from the address of the element, which works only because name is a
        // reference into the very container levelSceneNames() returns each time. A copied loop
        // variable would give a meaningless number.
        const int index = static_cast<int>(&name - &levelSceneNames().front());
        ASSERT_TRUE(bootLevel(index, 2)) << logText();
        ASSERT_EQ(activeScene(), name);
        startMatch();
        runSeconds(1.0);
        const glm::vec2 sticks[] = {{0.f, 0.f},  {1.f, 0.f},  {0.f, 1.f},
                                    {-1.f, 0.f}, {0.f, -1.f}, {0.7f, -0.7f}};
        int frames = 0, inView = 0;
        glm::vec3 last = position();
        float slowest = 1e9f, farthestOff = 0.f;
        for (glm::vec2 stick : sticks) {
            joystick->set(stick);
            for (int f = 0; f < 90; ++f) {
                runFrames(1);
                ++frames;
                const glm::vec3 p = position();
                // The first 11 frames after each change of stick don't count toward the slowest
                // speed, as the worm may be turning sharply then. last is still updated in them,
                // so the first counted step covers a single frame.
                if (f > 10)
                    slowest = std::min(slowest, glm::distance(p, last) / float(kFrame));
                last = p;
                farthestOff = std::max(farthestOff, engine::PathAgent::graph()->nearestPoint(p).distance);
                const glm::vec3 v = engine::Camera::main()->worldToViewportPoint(p);
                // A point behind the camera can also project into the 0 to 1 range, hence the test
                // of z. The 0.05 margin keeps the worm clear of the screen's edges.
                if (v.z > 0 && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f)
                    ++inView;
            }
        }
        EXPECT_LT(farthestOff, 0.01f);
        EXPECT_GT(slowest, 0.8f * player().defaultSpeed);
        // Six sticks of 90 frames make 540; 540 * 97 / 100 is 523 in whole numbers, so at least
        // 524 frames must be in view and at most 16 may miss.
        EXPECT_GT(inView, frames * 97 / 100);

        // A held direction sends the worm that way across the screen.
        for (glm::vec2 stick : {glm::vec2(1.f, 0.f), glm::vec2(0.f, 1.f), glm::vec2(-1.f, 0.f)}) {
            joystick->set(stick);
            runSeconds(1.0);
            engine::Camera* cam = engine::Camera::main();
            const glm::vec3 a = cam->worldToViewportPoint(position());
            const glm::vec3 b = cam->worldToViewportPoint(position() + forward() * 0.5f);
            // Multiplying x by the aspect gives both axes the same unit, without which the angle
            // would be skewed. At an aspect of 0.5, a viewport step of 0.2 across is as long as
            // 0.1 up.
            const glm::vec2 heading =
                glm::normalize(glm::vec2(b.x - a.x, b.y - a.y) * glm::vec2(engine::Camera::aspect(), 1.f));
            // Both vectors have length one, so the dot product is the cosine of the angle between
            // them: above about 0.866 means within 30 degrees.
            EXPECT_GT(glm::dot(heading, stick), std::cos(glm::radians(30.f))) << stick.x << ", " << stick.y;
        }
        // The joystick belongs to the fixture and outlives the boot, so the next level would
        // otherwise start with the stick held.
        joystick->release();
    }
}

// ---------------------------------------------------------------- the speed rule

class SpeedRuleTest : public PlayerLevelFixture {
protected:
    // The agent's present limit, which lags behind a request while the tween runs.
    float speed() { return player().ai->maxSpeed(); }
};

TEST_F(SpeedRuleTest, RequestsAgainstSwordAndPlume) {
    ASSERT_TRUE(bootLevel());
    engine::GameObject* holder = engine::GameObject::create("PowerUps");
    // Held by the worm but not started: only its kind matters to the rule.
    auto* sword = holder->addComponent<SwordPowerUp>();
    auto* derived = holder->addComponent<DerivedSword>();
    const float D = player().defaultSpeed;
    const float S = player().swordSpeedMult;
    // Pinned because the expected values are built from them: 3.3 + 1.5 = 4.8 with a sword, 3.3 *
    // 2 = 6.6 on the plume.
    ASSERT_FLOAT_EQ(D, 3.3f);
    ASSERT_FLOAT_EQ(S, 1.5f);

    struct Case {
        const char* what;
        float request;
        BasePowerUp* powerUp;
        bool plume;
        float expected;
    };
    const float P = 2.f;
    // A sword or the plume replaces the request altogether, even a stop. They don't add up either:
    // both together give 6.6, not 9.6 or 8.1.
    const Case cases[] = {
        {"normal speed, no boost", D, nullptr, false, D},
        {"within 0.1 of normal", D + 0.09f, nullptr, false, D + 0.09f},
        {"any other request", 5.f, nullptr, false, 5.f},
        {"a stop", 0.f, nullptr, false, 0.f},
        {"near normal with a sword", D, sword, false, D + S},
        {"a stop with a sword", 0.f, sword, false, D + S},
        {"near normal on the plume", D, nullptr, true, D * P},
        {"a stop on the plume", 0.f, nullptr, true, D * P},
        {"sword and plume: the plume wins", 5.f, sword, true, D * P},
        {"a class derived from the sword is no sword", 0.f, derived, false, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().ActivePowerUps.clear();
        if (c.powerUp)
            player().ActivePowerUps.push_back(c.powerUp);
        // The boost state has to be in place before setActorSpeed(), which applies the rule to the
        // request.
        player().boostedFromPlume = c.plume;
        player().plumeSpeedMult = P;
        player().setActorSpeed(c.request);
        // Longer than the quarter-second tween, so the final speed is read.
        runSeconds(0.3);
        EXPECT_NEAR(speed(), c.expected, 1e-4f);
    }
    // The list holds plain pointers to components of holder, so none is left in it when the level
    // is torn down.
    player().ActivePowerUps.clear();
}

TEST_F(SpeedRuleTest, TheSpeedMovesOverAQuarterSecondAndASecondWriteFinishesTheFirst) {
    ASSERT_TRUE(bootLevel());
    player().setActorSpeed(5.f);
    runSeconds(0.1);
    EXPECT_GT(speed(), 3.3f);
    EXPECT_LT(speed(), 5.f);
    // Two writes in one frame: the first jumps to its end before the second starts.
    player().setActorSpeed(1.f);
    // Still 5, the end of the first tween: the new one starts there and has had no frame to move.
    EXPECT_FLOAT_EQ(speed(), 5.f);
    player().setActorSpeed(2.f);
    EXPECT_FLOAT_EQ(speed(), 1.f);
    runFrames(1);
    EXPECT_LT(speed(), 2.f);
    runSeconds(0.25);
    EXPECT_FLOAT_EQ(speed(), 2.f);
}

TEST_F(SpeedRuleTest, SetScaleTweensHeadAndTailToTheNewSize) {
    ASSERT_TRUE(bootLevel());
    player().SetScale(20.f);
    runSeconds(0.1);
    const float midway = player().transform().localScale().x;
    EXPECT_GT(midway, 10.f);
    EXPECT_LT(midway, 20.f);
    // With the 0.1 seconds before, 0.3 have passed and the tween has landed exactly on its end.
    runSeconds(0.2);
    EXPECT_FLOAT_EQ(player().transform().localScale().x, 20.f);
    for (engine::Transform* segment : tail().snakeParts)
        EXPECT_FLOAT_EQ(segment->localScale().x, 20.f);
    // A segment grown now takes the new size at once.
    tail().AddPart();
    // No frame has run since AddPart(), so a tweened size would not be there yet.
    EXPECT_FLOAT_EQ(tail().snakeParts.back()->localScale().x, 20.f);
}

TEST_F(PlayerSteeringTest, OnAPlumeLevelThePlumeIsMadeOnce) {
    // Replaces the table from SetUp(), in which plume mode is off, and must do so before the boot
    // reads it. With no bots, the player is the only worm that could make a plume.
    setRemoteDocument("settingsByNumber", levelTable([](nlohmann::json& row) {
                          row["botAmount"] = 0;
                          row["splatoonMode"] = true;
                      }));
    ASSERT_TRUE(bootLevel());
    // Many frames pass, so a plume made anew on each of them would show in the count.
    runSeconds(1.0);
    EXPECT_TRUE(player().plumeInited);
    int plumes = 0;
    for (engine::GameObject* g : engine::World::current().findGameObjectsWithTag("Untagged"))
        if (g->name() == player().gameObject().name() + "_PLUME")
            ++plumes;
    EXPECT_EQ(plumes, 1);
}

TEST_F(PlayerSteeringTest, WithoutPlumeModeNoPlumeIsMade) {
    ASSERT_TRUE(bootLevel());
    runSeconds(0.5);
    EXPECT_FALSE(player().plumeInited);
}
