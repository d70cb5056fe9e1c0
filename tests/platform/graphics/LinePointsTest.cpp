// A line's compact storage: points come back bit for bit across block
// borders, shrinking and copies; normals come back within 0.01 degrees,
// and what is no direction comes back as no normal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/graphics/LinePoints.h"
#include "platform/services/Random.h"

namespace {

using engine::LineNormals;
using engine::LinePoints;

// Compares the bytes, because == takes -0 and 0 as equal and would miss a lost sign.
bool sameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(LinePointsTest, PointsComeBackExactlyAcrossBlocksShrinkingAndCopies) {
    engine::RandomGenerator rng(5);
    std::vector<glm::vec3> expected;
    LinePoints line;
    // Three full blocks and 17 points in a fourth, so the checks meet block borders as well as a
    // partly filled last block.
    const size_t n = 3 * LinePoints::kBlockSize + 17;
    for (size_t i = 0; i < n; ++i) {
        // Awkward floats too: signed zero, denormals, the largest, infinities.
        glm::vec3 p = rng.insideUnitSphere() * 30.f;
        if (i % 97 == 0)
            p.x = -0.f;
        if (i % 101 == 0)
            p.y = std::numeric_limits<float>::denorm_min();
        if (i % 103 == 0)
            p.z = std::numeric_limits<float>::max();
        // Index 0 meets all four conditions, and there this write replaces the largest float just
        // put in z.
        if (i % 107 == 0)
            p.z = -std::numeric_limits<float>::infinity();
        expected.push_back(p);
        line.push_back(p);
    }
    ASSERT_EQ(line.size(), n);
    // One address in the first block and one at the start of the second; both must survive the
    // pushes that follow.
    const glm::vec3* firstAddress = &line[0];
    const glm::vec3* borderAddress = &line[LinePoints::kBlockSize];
    for (size_t i = 0; i < 5000; ++i)
        line.push_back(glm::vec3(1.f));
    EXPECT_EQ(firstAddress, &line[0]) << "points never move while the line grows";
    EXPECT_EQ(borderAddress, &line[LinePoints::kBlockSize]);
    line.resize(n);
    ASSERT_EQ(line.size(), n);
    for (size_t i = 0; i < n; ++i)
        ASSERT_TRUE(sameBits(line[i], expected[i])) << i;
    EXPECT_TRUE(sameBits(line.back(), expected.back()));
    // The n points need four blocks, so any block opened only for the 5000 extra points must be
    // gone after the shrink.
    EXPECT_EQ(line.heldBytes(), 4 * LinePoints::kBlockSize * sizeof(glm::vec3)) << "no spare block is kept";

    const LinePoints copy = line;
    size_t i = 0;
    for (const glm::vec3& p : copy)
        ASSERT_TRUE(sameBits(p, expected[i++]));
    // Iteration has to end at the size, not at the end of the partly filled fourth block.
    EXPECT_EQ(i, n);

    // Down to one block and up again: the new points are zero.
    line.resize(LinePoints::kBlockSize);
    EXPECT_EQ(line.heldBytes(), LinePoints::kBlockSize * sizeof(glm::vec3));
    line.resize(LinePoints::kBlockSize + 2);
    // This index held a random point before the shrink, so a stale value would show up here
    // instead of zero.
    EXPECT_EQ(line.back(), glm::vec3(0.f));
    EXPECT_TRUE(sameBits(line[LinePoints::kBlockSize - 1], expected[LinePoints::kBlockSize - 1]));
    line.clear();
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(line.heldBytes(), 0u);
    line.assign(expected);
    ASSERT_EQ(line.size(), n);
    EXPECT_TRUE(sameBits(line[n - 1], expected[n - 1]));
}

// Works in double and divides by both lengths, so neither vector has to be of unit length. The
// clamp keeps rounding from pushing the cosine past 1, where acos gives NaN. A zero vector makes
// the quotient NaN, which fmax turns into -1, so a normal that was lost counts as 180 degrees off.
double degreesBetween(const glm::vec3& a, const glm::vec3& b) {
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
    return std::acos(std::fmin(1.0, std::fmax(-1.0, dot / (la * lb)))) * 180.0 / 3.14159265358979;
}

TEST(LinePointsTest, NormalsComeBackWithinAHundredthOfADegree) {
    engine::RandomGenerator rng(9);
    std::vector<glm::vec3> given;
    // The axes, the octant borders (where the fold of the map lies) and random ones.
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x != 0 || y != 0 || z != 0)
                    given.push_back(glm::vec3(float(x), float(y), float(z)));
    given.push_back(glm::vec3(1e-3f, -1e-3f, -1.f));
    given.push_back(glm::vec3(-1e-6f, 1.f, -1e-6f));
    for (int i = 0; i < 20000; ++i)
        given.push_back(rng.onUnitSphere());
    // Lengths other than 1: only the direction is kept.
    given.push_back(glm::vec3(0.f, 250.f, 0.f));
    // Squaring 1e-20 gives 1e-40, below float's normal range, so a length computed carelessly in
    // float would lose precision or vanish.
    given.push_back(glm::vec3(1e-20f, 2e-20f, -3e-20f));

    LineNormals normals;
    for (const glm::vec3& n : given)
        normals.push_back(n);
    ASSERT_EQ(normals.size(), given.size());
    double worst = 0.0;
    for (size_t i = 0; i < given.size(); ++i) {
        const glm::vec3 back = normals[i];
        // A squared length within 2e-5 of 1 means a length within about 1e-5. The angle check
        // cannot see this, since it divides the length out.
        ASSERT_NEAR(double(back.x) * back.x + double(back.y) * back.y + double(back.z) * back.z, 1.0, 2e-5)
            << i;
        worst = std::max(worst, degreesBetween(given[i], back));
    }
    EXPECT_LT(worst, 0.01);
}

TEST(LinePointsTest, WhatIsNoDirectionComesBackAsNoNormal) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    LineNormals normals;
    for (const glm::vec3& n : {glm::vec3(0.f), glm::vec3(-0.f, 0.f, -0.f), glm::vec3(nan, 0.f, 1.f),
                               glm::vec3(inf, 0.f, 0.f), glm::vec3(0.f, -inf, 1.f)})
        normals.push_back(n);
    for (size_t i = 0; i < normals.size(); ++i)
        EXPECT_EQ(normals[i], glm::vec3(0.f)) << i;
    // Room made by resize holds no normal either, until set.
    normals.resize(8);
    // Five normals were pushed, so slot 7 exists only through the resize.
    EXPECT_EQ(normals[7], glm::vec3(0.f));
    // The length of 2 is dropped and only the direction is expected back.
    normals.set(7, glm::vec3(0.f, 0.f, -2.f));
    EXPECT_LT(degreesBetween(normals[7], glm::vec3(0.f, 0.f, -1.f)), 0.01);
}

} // namespace
