// The camera rig and the view-width keeper, in a booted level scene.
#include <cmath>

#include "actors/CameraFOVScaler.h"
#include "actors/PlayerLevelFixture.h"
#include "actors/TestWorm.h"
#include "config/GameSettings.h"
#include "platform/graphics/Camera.h"
#include "platform/nav/PathAgent.h"

using namespace orbit_test;

// Boots a real level and compares the camera's state and pose with values worked out from its own
// settings. A typical case starts the match, lets game time run, changes the worm, tail, joystick
// or target, then runs frames so the camera can react before it is read. The view-width fixture
// further down instead changes the static screen size and checks the field of view that results.
class CameraTest : public PlayerLevelFixture {
protected:
    engine::Transform& cam() { return camera().transform(); }
    glm::vec3 centre() { return camera().levelCenterPoint->position(); }
};

TEST_F(CameraTest, InTheMenuTheCameraHoldsItsPoseAboveAndAheadOfTheWorm) {
    ASSERT_TRUE(bootLevel());
    runFrames(3);
    const engine::Transform& worm = player().transform();
    const glm::vec3 expected =
        worm.transformPoint(glm::vec3(0.f, 1.2f * camera().height, 0.5f * camera().distance));
    EXPECT_LT(glm::distance(cam().position(), expected), 1e-3f);
    // It looks at the worm.
    EXPECT_GT(glm::dot(cam().forward(), glm::normalize(worm.position() - cam().position())), 0.999f);
}

// Half of the damping is expected at 0.75 s of the 1.5 s ramp, give or take 3 percent (0.045 s of
// ramp). At 1.55 s the full value must be exact, so the ramp has to stop at its end and not run
// on.
TEST_F(CameraTest, TheRatesRampUpFromNothingOverOneAndAHalfSeconds) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    EXPECT_LT(camera().actualDamping, camera().damping * 0.05f);
    EXPECT_LT(camera().actualRotDamping, camera().rotationDamping * 0.05f);
    runSeconds(0.75);
    EXPECT_NEAR(camera().actualDamping, camera().damping * 0.5f, camera().damping * 0.03f);
    runSeconds(0.8);
    EXPECT_FLOAT_EQ(camera().actualDamping, camera().damping);
    EXPECT_FLOAT_EQ(camera().actualRotDamping, camera().rotationDamping);
}

TEST_F(CameraTest, TheHeightClimbsWithTheTailUpToItsLimit) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    struct Case {
        int parts;
        float expected;
    };
    const float h = camera().height;
    // The rows work out at 0.025 of height per segment: 3 give 0.075 and 20 give 0.5. At 40 the
    // limit of 2 takes over, and 100 segments add nothing more.
    const Case cases[] = {{0, h}, {3, h + 0.075f}, {20, h + 0.5f}, {40, 2.f}, {100, 2.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts);
        // Cuts the whole tail so that a row counts from zero; otherwise the row of 20 would hold
        // 23 segments. The guard skips the cut when there is nothing to cut.
        if (tail().PartsCount() > 0) {
            tail().SplitAt(0);
            runFrames(1);
        }
        tail().dead = false;
        for (int i = 0; i < c.parts; ++i)
            tail().AddPart();
        runFrames(1);
        EXPECT_NEAR(camera().actualHeight, c.expected, 1e-5f);
    }
}

TEST_F(CameraTest, WhileTheWormDigsTheCameraRisesAndComesBackAfter) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(1.0);
    const float clamped = camera().actualHeight;
    player().digSpeed = 5.f;
    player().Dig();
    runFrames(2);
    EXPECT_NEAR(camera().actualHeight, clamped * camera().levelScale * 1.65f, 1e-4f);
    ASSERT_TRUE(runUntil([&] { return !player().IsDigging(); }, 10.0));
    runFrames(1);
    EXPECT_NEAR(camera().actualHeight, clamped, 1e-4f);
}

TEST_F(CameraTest, AtLevelEndTheCameraDropsToSeventyPercentWithNoDistanceOffset) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(1.0);
    // Sampled before the level ends, because the new height is 0.7 of this one. One frame is then
    // enough for both values, so neither is eased in.
    const float clamped = camera().actualHeight;
    levelManager()->EndLevel(true, false, false);
    runFrames(1);
    EXPECT_FLOAT_EQ(camera().actualDistance, 0.f);
    EXPECT_NEAR(camera().actualHeight, clamped * 0.7f, 1e-5f);
}

TEST_F(CameraTest, AWormHeadingDownTheScreenIsShownFromInFront) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(1.5);
    joystick->set(0.f, -1.f);
    // Turning takes time, so the swing is timed from when the worm really heads down. A distance
    // below -0.8 of the setting puts the camera on the worm's other side, and steering up again
    // has to bring it back above -0.1.
    ASSERT_TRUE(runUntil([&] { return player().WormMovesToCameraDown(); }, 3.0));
    runSeconds(2.0);
    EXPECT_LT(camera().actualDistance, -0.8f * camera().distance);
    joystick->set(0.f, 1.f);
    runSeconds(3.0);
    EXPECT_GT(camera().actualDistance, -0.1f * camera().distance);
}

TEST_F(CameraTest, ChangeTargetFliesAroundTheLevelAtItsDistanceThenFollowsTheNewTarget) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    runSeconds(2.0);
    // A bot on the far side of the object.
    const glm::vec3 far = centre() - (player().transform().position() - centre());
    // The position is the player's mirrored through the centre: with the centre at 0, a height of
    // 9 becomes -9. The flight is therefore half a turn between two points equally far from the
    // centre.
    TestWorm* bot = makeTestWorm(far);
    // Points the bot's up away from the centre. The scale of 10 matches the player's normal size,
    // which matters because the camera offset is taken in the target's local space.
    bot->transform().setRotation(
        engine::rotations::fromToRotation(glm::vec3(0, 1, 0), glm::normalize(far - centre())));
    bot->transform().setLocalScale(10.f);
    const float radius = glm::distance(cam().position(), centre());
    camera().ChangeTarget(bot->transform());
    EXPECT_FALSE(camera().follow);
    EXPECT_FLOAT_EQ(camera().objectOrPlayerLerp, 0.4f);
    float nearest = radius, farthest = radius;
    const double start = now();
    while (!camera().follow && now() - start < 3.0) {
        runFrames(1);
        // On the frame where following resumes the camera may already leave the flight's sphere,
        // so that frame is kept out of nearest and farthest.
        if (camera().follow)
            break; // following again from this frame on
        const float d = glm::distance(cam().position(), centre());
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    EXPECT_TRUE(camera().follow);
    EXPECT_NEAR(now() - start, 1.5, 2.5 * kFrame);
    // A straight flight to the far side would pass near the centre and pull nearest towards 0, so
    // staying within 1 percent shows an arc.
    EXPECT_GT(nearest, radius * 0.99f);
    EXPECT_LT(farthest, radius * 1.01f);
    EXPECT_NEAR(camera().objectOrPlayerLerp, 0.9f, 1e-4f);
    // Then it settles above the bot.
    runSeconds(4.0);
    const glm::vec3 above =
        bot->transform().transformPoint(glm::vec3(0.f, camera().actualHeight, -camera().actualDistance));
    EXPECT_LT(glm::distance(cam().position(), above), 0.5f);
}

TEST_F(CameraTest, WithReducedCameraMotionNoSwingAndATargetChangeIsACut) {
    ASSERT_TRUE(bootLevel());
    GameSettings::SetReducedCameraMotion(true);
    startMatch();
    runSeconds(1.5);
    joystick->set(0.f, -1.f);
    ASSERT_TRUE(runUntil([&] { return player().WormMovesToCameraDown(); }, 3.0));
    runSeconds(2.0);
    EXPECT_GT(camera().actualDistance, -0.1f * camera().distance) << "no swing in front of the worm";

    const glm::vec3 far = centre() - (player().transform().position() - centre());
    TestWorm* bot = makeTestWorm(far);
    bot->transform().setRotation(
        engine::rotations::fromToRotation(glm::vec3(0, 1, 0), glm::normalize(far - centre())));
    bot->transform().setLocalScale(10.f);
    // No frame runs between this call and the checks, so ChangeTarget itself has to move the
    // camera and leave follow on.
    camera().ChangeTarget(bot->transform());
    EXPECT_TRUE(camera().follow) << "no fly-over";
    const glm::vec3 at =
        bot->transform().transformPoint(glm::vec3(0.f, camera().actualHeight, camera().actualDistance));
    EXPECT_LT(glm::distance(cam().position(), at), 1e-3f);
    GameSettings::SetReducedCameraMotion(false);
}

TEST_F(CameraTest, TheLevelGoalMovesTheCameraToAnActorThroughItsLink) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    TestWorm* bot = makeTestWorm(glm::vec3(0.f, -9.f, 0.f));
    ASSERT_TRUE(LevelGoal::links.followActor);
    LevelGoal::links.followActor(bot->transform());
    EXPECT_EQ(camera().target, &bot->transform());
}

// ---------------------------------------------------------------- view width

class CameraFOVScalerTest : public PlayerLevelFixture {
protected:
    // The screen size is static and outlives the fixture, so it goes back to the 1080x1920
    // reference for whatever runs next.
    void TearDown() override {
        engine::Camera::setScreenSize(1080, 1920);
        PlayerLevelFixture::TearDown();
    }
    // The same conversion works both ways: with the aspect it turns a horizontal angle into a
    // vertical one, with the inverse aspect the reverse. A vertical view of 60 degrees at 0.5625
    // is about 36 degrees wide.
    static float horizontalOf(float verticalFov, float aspect) {
        return CameraFOVScaler::CalcFov(verticalFov, 1.f / aspect);
    }
};

TEST_F(CameraFOVScalerTest, AScreenWiderOrNarrowerThanTheReferenceKeepsTheChosenView) {
    ASSERT_TRUE(bootLevel());
    engine::Camera* main = engine::Camera::main();
    CameraFOVScaler* scaler = main->getComponent<CameraFOVScaler>();
    ASSERT_NE(scaler, nullptr);
    const float reference = 1080.f / 1920.f;
    const float sceneFov = scaler->initial;
    const float referenceHorizontal = horizontalOf(sceneFov, reference);
    struct Case {
        int width, height;
        float widthToHeight;
    };
    const Case cases[] = {
        {1080, 1920, 0.f}, {1080, 2400, 0.f}, {1536, 2048, 0.f}, {1080, 2400, 1.f}, {1536, 2048, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.widthToHeight);
        engine::Camera::setScreenSize(c.width, c.height);
        scaler->widthToHeight = c.widthToHeight;
        runFrames(1);
        const float aspect = float(c.width) / float(c.height);
        const float keepsWidth = CameraFOVScaler::CalcFov(referenceHorizontal, aspect);
        // The blend is linear in degrees. For a 60 degree scene at 1536x2048 (0.75), keeping the
        // width gives about 46.8, so a blend of 0.5 expects 53.4 and a blend of 1 would leave 60.
        const float expected = keepsWidth + (sceneFov - keepsWidth) * c.widthToHeight;
        EXPECT_NEAR(main->fieldOfView, expected, 1e-3f);
        if (c.widthToHeight == 0.f) {
            EXPECT_NEAR(horizontalOf(main->fieldOfView, aspect), referenceHorizontal, 1e-3f);
        }
    }
}

TEST_F(CameraFOVScalerTest, ALandscapeScreenTakesItsOwnBlendAndLevelsKeepMostOfTheHeight) {
    ASSERT_TRUE(bootLevel());
    engine::Camera* main = engine::Camera::main();
    CameraFOVScaler* scaler = main->getComponent<CameraFOVScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_GT(scaler->landscapeWidthToHeight, 0.5f) << "a level is not zoomed far in on a landscape screen";
    const float sceneFov = scaler->initial;
    const float referenceHorizontal = horizontalOf(sceneFov, 1080.f / 1920.f);
    struct Case {
        int width, height;
        float landscapeBlend;
        float expectedBlend;
    };
    // Portrait screens (and a negative landscape blend) keep widthToHeight, 0.
    const Case cases[] = {{1920, 1080, 0.6f, 0.6f},
                          {1920, 1080, 1.f, 1.f},
                          {1920, 1080, -1.f, 0.f},
                          {1080, 2400, 0.6f, 0.f},
                          {1536, 2048, 0.6f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.landscapeBlend);
        engine::Camera::setScreenSize(c.width, c.height);
        // Held at 0 so the result shows which blend was used. For a 60 degree scene at 1920x1080,
        // 0 gives about 20.7 degrees and a landscape blend of 0.6 about 44.3.
        scaler->widthToHeight = 0.f;
        scaler->landscapeWidthToHeight = c.landscapeBlend;
        runFrames(1);
        const float keepsWidth =
            CameraFOVScaler::CalcFov(referenceHorizontal, float(c.width) / float(c.height));
        EXPECT_NEAR(main->fieldOfView, keepsWidth + (sceneFov - keepsWidth) * c.expectedBlend, 1e-3f);
    }
}

TEST_F(CameraFOVScalerTest, AnOrthographicCameraKeepsItsWidthBySize) {
    ASSERT_TRUE(bootLevel());
    engine::GameObject* object = engine::GameObject::create("Ortho");
    auto* ortho = object->addComponent<engine::Camera>();
    ortho->orthographic = true;
    ortho->orthographicSize = 5.f;
    auto* scaler = object->addComponent<CameraFOVScaler>();
    engine::Camera::setScreenSize(1080, 2400);
    runFrames(1);
    // The visible width goes with size times aspect, so the size becomes 5 * 0.5625 / 0.45 = 6.25.
    // The blend of 1 below must give 5 again, so the scaler has to work from the starting size and
    // not from its last result.
    EXPECT_NEAR(ortho->orthographicSize, 5.f * (1080.f / 1920.f) / (1080.f / 2400.f), 1e-4f);
    scaler->widthToHeight = 1.f;
    runFrames(1);
    EXPECT_NEAR(ortho->orthographicSize, 5.f, 1e-5f);
}

TEST_F(CameraTest, ATargetDestroyedUnderTheCameraIsLetGo) {
    ASSERT_TRUE(bootLevel());
    startMatch();
    TestWorm* bot = makeTestWorm(glm::vec3(0.f, -9.f, 0.f));
    camera().ChangeTarget(bot->transform());
    // Two frames are a small part of the 1.5 s flight, so the target vanishes while the camera is
    // still on its way. The pointer must end up null, not left on a destroyed transform.
    runFrames(2);
    engine::destroy(&bot->gameObject());
    runFrames(2);
    EXPECT_EQ(camera().target, nullptr);
}
