/*
 * Tests a path through points by itself, then a tween that moves a transform along one. The path
 * tests build a path and sample it by a fraction from 0 to 1 of its length. The tween tests create
 * an object in a World, start the flight and step the world by hand, so the position they read
 * depends only on the time stepped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/tween/CatmullRomPath.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

// Four distinct points make three segments. The turns are sharp enough for the smooth and the
// straight path to differ in length.
const std::vector<glm::vec3> kZigZag{{0, 0, 0}, {2, 1, 0}, {4, -1, 1}, {6, 0, 0}};

TEST(CatmullRomPath, PassesThroughEveryPointInOrder) {
    for (PathType type : {PathType::CatmullRom, PathType::Linear}) {
        CatmullRomPath path;
        path.build(kZigZag, 10, type);
        ASSERT_EQ(path.segmentCount(), 3u);
        // Starts below the first fraction, which is 0, so the strict comparison also holds for
        // point 0.
        float previous = -1.0f;
        for (size_t i = 0; i < kZigZag.size(); ++i) {
            const float f = path.fractionAtPoint(i);
            EXPECT_GT(f, previous);
            previous = f;
            EXPECT_NEAR(glm::distance(path.pointAt(f), kZigZag[i]), 0.0f, 1e-4f) << "point " << i;
        }
        EXPECT_FLOAT_EQ(path.fractionAtPoint(0), 0.0f);
        EXPECT_FLOAT_EQ(path.fractionAtPoint(3), 1.0f);
    }
}

TEST(CatmullRomPath, CurvesBetweenPointsAndWalksAtEvenSpeed) {
    CatmullRomPath curve, straight;
    curve.build(kZigZag, 20);
    straight.build(kZigZag, 20, PathType::Linear);
    EXPECT_GT(curve.length(), straight.length()) << "a smooth path swings wider than the straight lines";
    // Equal steps of the fraction cover equal stretches of the path.
    const int steps = 50;
    // The distance between two samples is a straight chord, a little shorter than the curve
    // between them, hence the 5% tolerance below.
    const float expected = curve.length() / steps;
    for (int i = 0; i < steps; ++i) {
        float d = glm::distance(curve.pointAt(float(i) / steps), curve.pointAt(float(i + 1) / steps));
        EXPECT_NEAR(d, expected, expected * 0.05f) << "step " << i;
    }
}

TEST(CatmullRomPath, DegeneratePathsStayPut) {
    CatmullRomPath path;
    // Two equal points leave no segment to walk, so any fraction must give the point itself and
    // not divide by a zero length.
    path.build({{1, 2, 3}, {1, 2, 3}}, 10);
    EXPECT_EQ(path.segmentCount(), 0u) << "duplicate points merge";
    EXPECT_EQ(path.pointAt(0.5f), glm::vec3(1, 2, 3));
    CatmullRomPath empty;
    // With no points the path answers the origin, and a resolution of 0 is raised to 1.
    empty.build({}, 0);
    EXPECT_EQ(empty.pointAt(0.7f), glm::vec3(0));
    EXPECT_EQ(empty.resolution(), 1);
}

TEST(PathTween, MovesThroughItsWaypointsFromWhereItStartsWithoutTurning) {
    World world;
    GameObject* cam = world.createObject("camera");
    cam->transform().setPosition(kZigZag[0]);
    // A facing that is not the identity, so a tween that turned the object along its path or reset
    // it would be noticed.
    const glm::quat facing = rotations::euler(glm::vec3(10, 20, 0));
    cam->transform().setRotation(facing);
    bool done = false;
    // The first waypoint repeats the start, as a caller passing [current position, target] does.
    Tween t =
        tweens::path(cam->transform(), kZigZag, 1.5f).setEase(Ease::InSine).onComplete([&] { done = true; });
    // Holds the nearest approach to each waypoint over the whole flight. The huge start value
    // makes the first frame's distance win.
    std::vector<float> closest(kZigZag.size(), 1e9f);
    for (int frame = 0; frame < 1500 && !done; ++frame) {
        // Steps of 1 ms keep the samples dense: 1500 of them cover the 1.5 s flight, and the
        // object passes within 0.02 of a waypoint in some frame.
        world.step(0.001);
        for (size_t i = 0; i < kZigZag.size(); ++i)
            closest[i] = std::min(closest[i], glm::distance(cam->transform().position(), kZigZag[i]));
        EXPECT_NEAR(rotations::angle(cam->transform().rotation(), facing), 0.0f, 1e-3f);
    }
    EXPECT_TRUE(done);
    for (size_t i = 0; i < kZigZag.size(); ++i)
        EXPECT_LT(closest[i], 0.02f) << "waypoint " << i;
    EXPECT_NEAR(glm::distance(cam->transform().position(), kZigZag.back()), 0.0f, 1e-5f);
    EXPECT_FALSE(t.isActive());
}

TEST(PathTween, TwoPointFlightEndsAtTheTarget) {
    World world;
    GameObject* cam = world.createObject("camera");
    cam->transform().setPosition(glm::vec3(0, 5, -5));
    const glm::vec3 target(10, 5, 5);
    Tween t =
        tweens::path(cam->transform(), {cam->transform().position(), target}, 1.5f).setEase(Ease::InSine);
    // Half the time at InSine gives 1 - cos(45°), about 0.29 of the way. The target is about 14.1
    // away, so the object has gone about 4.1, less than half.
    world.runSeconds(0.75);
    const glm::vec3 halfway = cam->transform().position();
    EXPECT_GT(glm::distance(halfway, glm::vec3(0, 5, -5)), 0.1f);
    EXPECT_LT(glm::distance(halfway, glm::vec3(0, 5, -5)), glm::distance(target, glm::vec3(0, 5, -5)) * 0.5f)
        << "the sine ease-in is slow at first";
    // Brings the total to 1.55 s, just past the end, so rounding in the frame times cannot leave
    // the flight unfinished.
    world.runSeconds(0.8);
    EXPECT_NEAR(glm::distance(cam->transform().position(), target), 0.0f, 1e-5f);
    EXPECT_FALSE(t.isActive());
}

} // namespace
