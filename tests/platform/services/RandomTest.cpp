/*
 * Tests the random generator both as an object with its own seed and through the static Random
 * calls that share one state. Exact comparisons cover the raw output, reseeding and state restore;
 * statistical ones cover ranges, sphere points and colours. Fixed seeds make the statistical tests
 * repeatable, so their tolerances cannot fail now and then by chance. A change in how many raw
 * numbers a call consumes, however, can shift these samples.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/services/Random.h"

using engine::Random;
using engine::RandomGenerator;

TEST(Random, IsPcg32WithTheReferenceOutput) {
    // pcg32-demo of the PCG reference implementation: seed 42, sequence 54.
    RandomGenerator g(42u, 54u);
    const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t e : expected)
        EXPECT_EQ(g.next(), e);
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    // Seeding restarts the shared sequence, so the test does not depend on what was drawn before
    // it.
    Random::seed(12345);
    std::vector<float> a;
    for (int i = 0; i < 100; ++i)
        a.push_back(Random::value());
    Random::seed(12345);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::value(), a[i]);
    Random::seed(12346);
    int same = 0;
    for (int i = 0; i < 100; ++i)
        same += Random::value() == a[i];
    // Neighbouring seeds must give unrelated sequences. A few equal floats are tolerated as
    // coincidence.
    EXPECT_LT(same, 5);
}

TEST(Random, StateSaveAndRestoreReplays) {
    Random::seed(7);
    // Draws once so that the saved state is a point inside the sequence, not the one seeding
    // produces.
    Random::value();
    const Random::State saved = Random::state();
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::range(0, 1000));
    Random::setState(saved);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::range(0, 1000), first[i]);
}

TEST(Random, UnitValueIncludesBothEnds) {
    EXPECT_EQ(RandomGenerator::toUnit(0u), 0.f);
    EXPECT_EQ(RandomGenerator::toUnit(0xffu), 0.f); // only the top 24 bits count
    EXPECT_EQ(RandomGenerator::toUnit(0xffffffffu), 1.f);
    // 0x100 sets the lowest of the 24 bits that count, giving the smallest value above 0.
    // 0xfffffeff is one such step below the top, so it must stay under 1.
    EXPECT_GT(RandomGenerator::toUnit(0x100u), 0.f);
    EXPECT_LT(RandomGenerator::toUnit(0xfffffeffu), 1.f);

    RandomGenerator g(1);
    float lo = 1.f, hi = 0.f;
    double sum = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const float v = g.value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    // Of 200000 draws about 20 should fall in the lowest 0.0001 and about 20 in the highest, so
    // both ends are approached.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.f - 1e-4f);
    // The mean of this many uniform values strays by about 0.00065, so 0.005 leaves ample room and
    // still reveals a bias.
    EXPECT_NEAR(sum / n, 0.5, 0.005);
}

TEST(Random, FloatRangeStaysInsideBothEndsInEitherOrder) {
    RandomGenerator g(2);
    float lo = 10.f, hi = -10.f;
    for (int i = 0; i < 100000; ++i) {
        const float v = g.range(-2.5f, 4.f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        // Swapped ends must describe the same interval.
        const float w = g.range(4.f, -2.5f);
        ASSERT_GE(w, -2.5f);
        ASSERT_LE(w, 4.f);
    }
    EXPECT_LT(lo, -2.49f);
    EXPECT_GT(hi, 3.99f);
    EXPECT_EQ(g.range(3.f, 3.f), 3.f);
    // Tiny ranges never escape either end.
    for (int i = 0; i < 10000; ++i) {
        // Neither end is exact in binary, so scaling and adding can round to a value just past an
        // end; the result must still stay inside.
        const float v = g.range(0.1f, 0.3f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.3f);
    }
}

TEST(Random, IntRangeExcludesTheUpperEnd) {
    RandomGenerator g(3);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = g.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(g.range(0, 1), 0);
    EXPECT_EQ(g.range(5, 5), 5);
    // A reversed integer range yields its first argument, just as the empty one does, unlike the
    // float version, which accepts the ends in either order.
    EXPECT_EQ(g.range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width, 4294967295, does not fit in an int, so this catches signed overflow in the
        // range calculation.
        const int v = g.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, IntRangeIsUniform) {
    RandomGenerator g(4);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        ++counts[g.range(0, 6)];
    // Each bucket expects 10000 with a standard deviation of about 91, so 400 allows more than
    // four deviations.
    for (int c : counts)
        EXPECT_NEAR(c, n / 6, 400);
}

TEST(Random, SpherePoints) {
    RandomGenerator g(5);
    glm::dvec3 sum(0.0);
    const int n = 20000;
    int insideHalf = 0;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = g.onUnitSphere();
        ASSERT_NEAR(glm::length(p), 1.f, 1e-6f);
        sum += glm::dvec3(p);
        const glm::vec3 q = g.insideUnitSphere();
        ASSERT_LE(glm::length(q), 1.f + 1e-6f);
        insideHalf += glm::length(q) <= 0.5f;
    }
    // Points spread evenly over the sphere cancel out, so the average on each axis must be near 0.
    EXPECT_NEAR(sum.x / n, 0.0, 0.02);
    EXPECT_NEAR(sum.y / n, 0.0, 0.02);
    EXPECT_NEAR(sum.z / n, 0.0, 0.02);
    // Uniform in the ball: one eighth of the points lie within radius 1/2.
    EXPECT_NEAR(static_cast<double>(insideHalf) / n, 0.125, 0.01);
}

TEST(Random, ColorHSV) {
    const glm::vec4 red = engine::hsvToRgb(0.f, 1.f, 1.f);
    EXPECT_EQ(red, glm::vec4(1, 0, 0, 1));
    // Hue runs once round the circle from 0 to 1, so both ends are the same red.
    const glm::vec4 alsoRed = engine::hsvToRgb(1.f, 1.f, 1.f);
    EXPECT_EQ(alsoRed, glm::vec4(1, 0, 0, 1));
    // Two thirds of the circle is 240 degrees, which is blue. The fraction is not exact in a
    // float, hence the tolerance.
    const glm::vec4 blue = engine::hsvToRgb(2.f / 3.f, 1.f, 1.f);
    EXPECT_NEAR(blue.r, 0.f, 1e-5f);
    EXPECT_NEAR(blue.g, 0.f, 1e-5f);
    EXPECT_NEAR(blue.b, 1.f, 1e-5f);
    // With saturation 0 the hue has no effect, and the three channels equal the value.
    EXPECT_EQ(engine::hsvToRgb(0.3f, 0.f, 0.5f), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));

    RandomGenerator g(6);
    for (int i = 0; i < 1000; ++i) {
        // The arguments are minimum and maximum pairs for hue, saturation and value. Saturation is
        // fixed at 0, so the channels are equal and lie between 0.2 and 0.4.
        const glm::vec4 c = g.colorHSV(0.f, 1.f, 0.f, 0.f, 0.2f, 0.4f); // greys
        ASSERT_EQ(c.a, 1.f);
        ASSERT_EQ(c.r, c.g);
        ASSERT_EQ(c.g, c.b);
        ASSERT_GE(c.r, 0.2f);
        ASSERT_LE(c.r, 0.4f);
        const glm::vec4 d = g.colorHSV();
        for (int k = 0; k < 3; ++k) {
            ASSERT_GE(d[k], 0.f);
            ASSERT_LE(d[k], 1.f);
        }
    }
}
