/*
 * Checks the easing functions as plain maths, then the keyed curves that can stand in for them. No
 * world or clock is needed: the tests pass a time and compare the value that comes back. The ease
 * tests share one table of eases, while the curve tests build their keys, smooth the tangents
 * where needed and then evaluate.
 */
#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace engine;

namespace {

// An ease missing from this list is not covered by the range and monotony checks below.
const Ease kAllEases[] = {Ease::Linear,  Ease::InSine,    Ease::OutSine, Ease::InOutSine, Ease::InQuad,
                          Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic};

TEST(Ease, EveryEaseRunsFromZeroToOneWithoutGoingBack) {
    for (Ease e : kAllEases) {
        EXPECT_FLOAT_EQ(easeValue(e, 0.0f), 0.0f) << toString(e);
        EXPECT_FLOAT_EQ(easeValue(e, 1.0f), 1.0f) << toString(e);
        EXPECT_FLOAT_EQ(easeValue(e, -0.5f), 0.0f) << toString(e) << " clamps before the start";
        EXPECT_FLOAT_EQ(easeValue(e, 1.5f), 1.0f) << toString(e) << " clamps after the end";
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            float v = easeValue(e, i / 100.0f);
            // The small allowance lets rounding dip a hair below the previous sample without
            // failing.
            EXPECT_GE(v, previous - 1e-6f) << toString(e) << " at " << i / 100.0f;
            previous = v;
        }
    }
}

TEST(Ease, InEasesStartSlowOutEasesStartFast) {
    // A quarter of the way tells the shapes apart: InQuad gives 0.25 * 0.25 = 0.0625, OutQuad
    // gives 1 - 0.75 * 0.75 = 0.4375.
    struct Case {
        Ease ease;
        float atQuarter;
    };
    // Values of the curves at t = 0.25.
    const Case cases[] = {
        {Ease::Linear, 0.25f},         {Ease::InQuad, 0.0625f},     {Ease::OutQuad, 0.4375f},
        {Ease::InCubic, 0.015625f},    {Ease::OutCubic, 0.578125f}, {Ease::InSine, 0.0761205f},
        {Ease::OutSine, 0.3826834f},   {Ease::InOutQuad, 0.125f},   {Ease::InOutCubic, 0.0625f},
        {Ease::InOutSine, 0.1464466f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(easeValue(c.ease, 0.25f), c.atQuarter, 1e-5f) << toString(c.ease);
    EXPECT_GT(easeValue(kDefaultEase, 0.5f), 0.5f) << "the default ease is an ease-out";
}

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsItsEnds) {
    AnimationCurve curve({{1.0f, 5.0f}, {0.0f, 0.0f}, {2.0f, 3.0f}}); // given out of order
    curve.smoothTangents();
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve.firstTime(), 0.0f);
    EXPECT_FLOAT_EQ(curve.lastTime(), 2.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(2.0f), 3.0f);
    // Outside the keys the nearest end value holds, and a curve without keys gives 0.
    EXPECT_FLOAT_EQ(curve.evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(7.0f), 3.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().evaluate(0.3f), 0.0f);
}

TEST(AnimationCurve, LinearAndEaseInOutShapes) {
    AnimationCurve line = AnimationCurve::linear(0, 0, 1, 1);
    AnimationCurve smooth = AnimationCurve::easeInOut(0, 0, 1, 1);
    for (float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f})
        EXPECT_NEAR(line.evaluate(t), t, 1e-6f);
    EXPECT_NEAR(smooth.evaluate(0.5f), 0.5f, 1e-6f);
    // Flat tangents at both ends give 3t² - 2t³, which is 0.028 at 0.1 and 0.972 at 0.9.
    EXPECT_LT(smooth.evaluate(0.1f), 0.05f) << "flat start";
    EXPECT_GT(smooth.evaluate(0.9f), 0.95f) << "flat stop";
}

TEST(AnimationCurve, SmoothTangentsMakeAMonotoneRiseRiseEverywhere) {
    AnimationCurve curve;
    curve.addKey(0.0f, 0.0f);
    curve.addKey(0.3f, 0.6f);
    curve.addKey(1.0f, 1.0f);
    // Adding at a time already taken overwrites that key, so the length stays 3 and the later 0.5
    // wins over 0.6.
    curve.addKey(0.3f, 0.5f); // replaces the key at 0.3
    ASSERT_EQ(curve.length(), 3u);
    curve.smoothTangents();
    float previous = curve.evaluate(0.0f);
    for (int i = 1; i <= 100; ++i) {
        float v = curve.evaluate(i / 100.0f);
        // Strictly greater: a tangent that overshot near the uneven keys would show as a flat or
        // falling step.
        EXPECT_GT(v, previous) << "at " << i / 100.0f;
        previous = v;
    }
    EXPECT_FLOAT_EQ(curve.evaluate(0.3f), 0.5f);
}

} // namespace
