// The strip a line renderer stands for: as wide as the line everywhere, flat
// on the surface normals it is given, with round caps and no stray points.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include <glm/vec2.hpp>

#include "render/Ribbon.h"

using render::buildRibbon;
using render::buildRibbonPart;
using render::RibbonMesh;
using render::RibbonVertex;

namespace {

constexpr int kCap = 9;

// The strip's vertices come in pairs (left, right) per line point before the caps.
size_t pairCount(const RibbonMesh& m, size_t points) {
    EXPECT_GE(m.vertices.size(), points * 2);
    return points;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(Ribbon, AStraightLineIsExactlyAsWideAsTheLineAndLiesInItsPlane) {
    std::vector<glm::vec3> points, normals;
    for (int i = 0; i < 10; ++i) {
        points.push_back({static_cast<float>(i), 0, 0});
        normals.push_back({0, 1, 0});
    }
    RibbonMesh m;
    buildRibbon(points, normals, 0.6f, {0, 10, 0}, kCap, m);
    for (size_t i = 0; i < pairCount(m, points.size()); ++i) {
        const glm::vec3 a = m.vertices[2 * i].position, b = m.vertices[2 * i + 1].position;
        EXPECT_NEAR(glm::length(a - b), 0.6f, 1e-5f);
        EXPECT_NEAR(a.y, 0.0f, 1e-6f);
        EXPECT_NEAR(b.y, 0.0f, 1e-6f);
        // Across the line, centred on its point.
        EXPECT_NEAR(glm::dot(a - b, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length((a + b) * 0.5f - points[i]), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(m.vertices[2 * i].across, 1.0f);
        EXPECT_FLOAT_EQ(m.vertices[2 * i + 1].across, -1.0f);
    }
    // Two round caps of kCap triangles, plus two triangles per segment.
    EXPECT_EQ(m.indices.size(), (9u * 2u + 2u * kCap) * 3u);
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size());
}

TEST(Ribbon, ACornerBetweenLongSegmentsKeepsBothArmsFullWidth) {
    // An L: along +x, then along +z, lying on the ground.
    std::vector<glm::vec3> points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}};
    std::vector<glm::vec3> normals(3, glm::vec3(0, 1, 0));
    RibbonMesh m;
    buildRibbon(points, normals, 1.0f, {0, 10, 0}, 0, m);
    // The corner's two vertices sit at the mitre: half a width from both arms' centre lines.
    const glm::vec3 a = m.vertices[2].position, b = m.vertices[3].position;
    for (const glm::vec3& v : {a, b}) {
        EXPECT_NEAR(std::abs(v.z - 0.0f), 0.5f, 1e-4f); // distance to the first arm's line (z = 0)
        EXPECT_NEAR(std::abs(v.x - 4.0f), 0.5f, 1e-4f); // distance to the second arm's line (x = 4)
    }
}

TEST(Ribbon, ADenseCurvedTrailStaysAsWideAsTheLineWithoutSpikes) {
    // A worm's trail: points 0.05 apart round a tight circle, wobbling in height.
    std::vector<glm::vec3> points, normals;
    const float radius = 0.7f;
    for (int i = 0; i < 200; ++i) {
        float a = static_cast<float>(i) * 0.05f / radius;
        points.push_back(
            {radius * std::cos(a), 0.002f * std::sin(static_cast<float>(i) * 1.7f), radius * std::sin(a)});
        normals.push_back(glm::normalize(glm::vec3(0.01f * std::sin(static_cast<float>(i)), 1, 0)));
    }
    RibbonMesh m;
    buildRibbon(points, normals, 0.6f, {0, 10, 0}, kCap, m);
    // The strip's pairs come first; each cap adds its centre and kCap + 1 rim points.
    const size_t pairs = (m.vertices.size() - 2 * (kCap + 2)) / 2;
    // Steps of 0.05 thinned to about a fifth of the width.
    EXPECT_LT(pairs, points.size() / 2);
    EXPECT_GT(pairs, points.size() / 5);
    for (size_t i = 0; i < pairs; ++i) {
        const glm::vec3 a = m.vertices[2 * i].position, b = m.vertices[2 * i + 1].position;
        EXPECT_NEAR(glm::length(a - b), 0.6f, 1e-4f) << i;
        // Centred on the circle.
        glm::vec3 mid = (a + b) * 0.5f;
        EXPECT_NEAR(glm::length(glm::vec2(mid.x, mid.z)), radius, 2e-3f) << i;
    }
    for (const auto& v : m.vertices) {
        ASSERT_TRUE(finite(v.position));
        // Nothing sticks out beyond half a width from the circle.
        float r = glm::length(glm::vec2(v.position.x, v.position.z));
        EXPECT_LE(std::abs(r - radius), 0.3f + 1e-3f);
    }
}

TEST(Ribbon, WithoutNormalsTheStripFacesTheViewer) {
    std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    RibbonMesh m;
    buildRibbon(points, {}, 0.5f, {1, 0, 5}, kCap, m);
    ASSERT_FALSE(m.vertices.empty());
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::vec3 a = m.vertices[2 * i].position, b = m.vertices[2 * i + 1].position;
        EXPECT_NEAR(glm::length(a - b), 0.5f, 1e-5f);
        // The strip spans y (at right angles to both the line and the view direction).
        EXPECT_NEAR(std::abs(a.y - b.y), 0.5f, 1e-3f);
    }
}

TEST(Ribbon, RepeatedAndBrokenPointsAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec3> points = {{0, 0, 0}, {0, 0, 0}, {nan, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    std::vector<glm::vec3> normals(points.size(), glm::vec3(0, 1, 0));
    RibbonMesh m;
    buildRibbon(points, normals, 0.4f, {0, 5, 0}, 0, m);
    // Three distinct points: three pairs and two quads.
    EXPECT_EQ(m.vertices.size(), 6u);
    EXPECT_EQ(m.indices.size(), 12u);
    for (const auto& v : m.vertices)
        EXPECT_TRUE(finite(v.position));
}

TEST(Ribbon, OnePointIsARoundDotAndNothingIsDrawnWithoutWidthOrPoints) {
    RibbonMesh dot;
    buildRibbon({{1, 2, 3}}, {{0, 1, 0}}, 0.6f, {0, 10, 0}, kCap, dot);
    ASSERT_FALSE(dot.indices.empty());
    for (const auto& v : dot.vertices)
        EXPECT_LE(glm::length(v.position - glm::vec3(1, 2, 3)), 0.3f + 1e-5f);

    RibbonMesh none;
    buildRibbon({}, {}, 0.6f, {0, 10, 0}, kCap, none);
    buildRibbon({{0, 0, 0}, {1, 0, 0}}, {}, 0.0f, {0, 10, 0}, kCap, none);
    buildRibbon({{0, 0, 0}, {1, 0, 0}}, {}, -1.0f, {0, 10, 0}, kCap, none);
    EXPECT_TRUE(none.vertices.empty());
    EXPECT_TRUE(none.indices.empty());
}

TEST(Ribbon, CapsAreHalfAWideAcross) {
    std::vector<glm::vec3> points = {{0, 0, 0}, {3, 0, 0}};
    std::vector<glm::vec3> normals(2, glm::vec3(0, 1, 0));
    RibbonMesh m;
    buildRibbon(points, normals, 1.0f, {0, 5, 0}, kCap, m);
    // Past the two pairs come the caps: every cap vertex lies within half a
    // width of its end point, and the outermost ones reach beyond the ends.
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 4; i < m.vertices.size(); ++i) {
        const glm::vec3& p = m.vertices[i].position;
        float d = std::min(glm::length(p - points[0]), glm::length(p - points[1]));
        EXPECT_LE(d, 0.5f + 1e-5f);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // Nine cap segments: the tip is between two of them (cos 10 degrees short).
    EXPECT_NEAR(minX, -0.5f, 0.01f);
    EXPECT_NEAR(maxX, 3.5f, 0.01f);
}

} // namespace

namespace {

TEST(Ribbon, PartsOfAGrowingTrailJoinWithoutASeam) {
    // A wobbly trail in small steps, built in three parts that share their end points.
    std::vector<glm::vec3> points, normals;
    for (int i = 0; i < 400; ++i) {
        float t = static_cast<float>(i) * 0.05f;
        points.push_back({t, 0.01f * std::sin(t * 7.0f), std::sin(t * 0.8f) * 2.0f});
        normals.push_back(glm::normalize(glm::vec3(0.05f * std::sin(t * 3.0f), 1, 0)));
    }
    const size_t cuts[] = {0, 130, 260, 399};
    std::vector<RibbonMesh> parts(3);
    for (int k = 0; k < 3; ++k)
        buildRibbonPart(points, normals, 0.6f, {0, 10, 0}, 0, cuts[k], cuts[k + 1], 64, k == 0, k == 2,
                        parts[k]);
    for (int k = 0; k + 1 < 3; ++k) {
        // The last pair of one part is the first pair of the next.
        const RibbonMesh& a = parts[k];
        const RibbonMesh& b = parts[k + 1];
        ASSERT_GE(a.vertices.size(), 4u);
        // Find the strip's pair at the cut point (a part's caps come after its strip).
        const glm::vec3 joint = points[cuts[k + 1]];
        const RibbonVertex* left = nullptr;
        const RibbonVertex* right = nullptr;
        for (size_t i = 0; i + 1 < a.vertices.size(); i += 2)
            if (glm::length((a.vertices[i].position + a.vertices[i + 1].position) * 0.5f - joint) < 1e-5f) {
                left = &a.vertices[i];
                right = &a.vertices[i + 1];
            }
        ASSERT_NE(left, nullptr) << "part " << k << " does not end at its cut";
        EXPECT_NEAR(glm::length(left->position - b.vertices[0].position), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(right->position - b.vertices[1].position), 0.0f, 1e-5f);
    }
}

} // namespace
