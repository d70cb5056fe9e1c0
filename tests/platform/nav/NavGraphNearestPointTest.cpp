// The nearest-point shortcut: a point on the surface inside the hint
// triangle's zone, or a neighbour's, is answered without the tree search, and
// the answer must be the tree search's to the bit (triangle, point, weights,
// normals, distance), ties included; a search that takes the hint only as a
// guess gives the answer of the search without one, to the bit as well; on every level object as placed in
// play and on shapes made to defeat the zones (a sheet thinner than a zone, a sharp crease).
#include "platform/nav/NavGraph.h"

#include "NavTestSupport.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace engine {
namespace {

bool sameBits(const NavHit& a, const NavHit& b) {
    return std::memcmp(&a.point, &b.point, sizeof a.point) == 0 &&
           std::memcmp(&a.normal, &b.normal, sizeof a.normal) == 0 &&
           std::memcmp(&a.faceNormal, &b.faceNormal, sizeof a.faceNormal) == 0 &&
           std::memcmp(&a.barycentric, &b.barycentric, sizeof a.barycentric) == 0 &&
           a.triangle == b.triangle && std::memcmp(&a.distance, &b.distance, sizeof a.distance) == 0;
}

// Query points of the kinds the game asks about, each with the hint a caller
// would give: points on a triangle (a walking worm's next place), on its
// edges and corners, a hair off the surface, a little off it, and far off;
// hints of the triangle itself, a neighbour, any triangle, none.
struct Query {
    glm::vec3 point;
    int hint;
};

std::vector<Query> queriesFor(const NavGraph& g, int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::normal_distribution<float> gauss;
    const float size = glm::length(g.bounds().max - g.bounds().min);
    std::vector<Query> out;
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const NavHit s = g.samplePoint(u(rng), u(rng), u(rng));
        const int t = s.triangle;
        glm::vec3 p = s.point;
        switch (i % 8) {
        case 1:
            p = g.corner(t, i % 3) + (g.corner(t, (i + 1) % 3) - g.corner(t, i % 3)) * u(rng);
            break;
        case 2:
            p = g.corner(t, i % 3);
            break;
        case 3:
            p += s.faceNormal * (gauss(rng) * 1e-6f * size);
            break;
        case 4:
            p += s.faceNormal * (gauss(rng) * 1e-4f * size);
            break;
        case 5:
            p += s.faceNormal * (gauss(rng) * 0.01f * size);
            break;
        case 6:
            p += glm::vec3(gauss(rng), gauss(rng), gauss(rng)) * 0.2f * size;
            break;
        default:
            break;
        }
        int hint = t;
        switch (i % 5) {
        case 1:
            hint = g.neighbor(t, i % 3);
            break;
        case 2: {
            const int n = g.neighbor(t, i % 3);
            hint = n >= 0 ? g.neighbor(n, (i / 3) % 3) : -1;
            break;
        }
        case 3:
            hint = int(rng() % uint32_t(g.triangleCount()));
            break;
        case 4:
            hint = -1;
            break;
        default:
            break;
        }
        out.push_back({p, hint});
    }
    return out;
}

void expectSameAsSearch(const NavGraph& g, const std::vector<Query>& queries) {
    int differing = 0;
    for (size_t i = 0; i < queries.size(); ++i) {
        const Query& q = queries[i];
        // With the hint as a mere guess, the answer of the search without one.
        const NavHit guessed = g.nearestPointWithoutHint(q.point, q.hint);
        const NavHit unhinted = g.nearestPointBySearch(q.point, -1);
        if (!sameBits(guessed, unhinted) && ++differing <= 5)
            ADD_FAILURE() << "query " << i << " guessing " << q.hint << ": triangle " << guessed.triangle
                          << ", the search without a hint says triangle " << unhinted.triangle;
        const NavHit quick = g.nearestPoint(q.point, q.hint);
        const NavHit searched = g.nearestPointBySearch(q.point, q.hint);
        if (!sameBits(quick, searched) && ++differing <= 5)
            ADD_FAILURE() << "query " << i << " at (" << q.point.x << ", " << q.point.y << ", " << q.point.z
                          << ") hint " << q.hint << ": triangle " << quick.triangle << " distance "
                          << quick.distance << ", the search says triangle " << searched.triangle
                          << " distance " << searched.distance;
    }
    EXPECT_EQ(differing, 0);
}

struct Placement {
    std::string level;
    float scale;
    glm::vec3 offset;
    glm::quat rotation;
};

void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.level << " at scale " << p.scale;
}

class NearestPointShortcut : public ::testing::TestWithParam<Placement> {};

TEST_P(NearestPointShortcut, AnswersAsTheTreeSearchDoesAndCoversTheSurface) {
    const Placement& pl = GetParam();
    NavGraph g;
    g.setSource(buildLevelMesh(pl.level));
    g.setScale(pl.scale);
    g.setOffset(pl.offset);
    g.setRotation(pl.rotation);
    ASSERT_TRUE(g.scan());
    // Smooth closed objects: nearly every triangle has its zone, so walking
    // worms take the shortcut.
    EXPECT_GE(double(g.surfaceZoneCount()), 0.99 * double(g.triangleCount()));
    expectSameAsSearch(g, queriesFor(g, 24000, 7));

    // And the answer is the nearest point there is.
    const std::vector<Query> few = queriesFor(g, 64, 13);
    for (size_t i = 0; i < few.size(); ++i) {
        const NavHit hit = g.nearestPoint(few[i].point, few[i].hint);
        ASSERT_TRUE(hit.valid());
        EXPECT_NEAR(hit.distance, navtest::bruteForceDistance(g, few[i].point), 2e-4f) << "query " << i;
    }
}

std::vector<Placement> placements() {
    std::vector<Placement> out;
    for (const std::string& level : allLevelMeshNames())
        out.push_back({level, 1.0f, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    out.push_back({"Apple_abstract", 1.5f, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)});
    out.push_back({"PizzaFlat_abstract", 0.8f, glm::vec3(3, -2, 5),
                   glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 2, 0.5f)))});
    out.push_back({"Banana_abstract", 2.5f, glm::vec3(-40, 4, 0), glm::angleAxis(2.0f, glm::vec3(0, 0, 1))});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, NearestPointShortcut, ::testing::ValuesIn(placements()),
                         [](const ::testing::TestParamInfo<Placement>& info) {
                             return info.param.level.substr(0, info.param.level.find('_')) + "_" +
                                    std::to_string(info.index);
                         });

// A closed box, counter-clockwise seen from outside.
Mesh box(const glm::vec3& lo, const glm::vec3& hi) {
    Mesh m;
    for (int i = 0; i < 8; ++i)
        m.vertices.emplace_back(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    const uint32_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                  {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        m.indices.insert(m.indices.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    return m;
}

TEST(NearestPointShortcut, ASheetThinnerThanAZoneHasNoneAndStillAnswersAsTheSearch) {
    // Two faces 1e-5 apart: a point on one lies within rounding of the other.
    NavGraph g;
    g.setSource(box(glm::vec3(-2, 0, -2), glm::vec3(2, 1e-5f, 2)));
    ASSERT_TRUE(g.scan());
    EXPECT_EQ(g.surfaceZoneCount(), 0u);
    expectSameAsSearch(g, queriesFor(g, 4000, 3));
}

TEST(NearestPointShortcut, ASquareBoxKeepsItsZonesAndASharpWedgeLosesThem) {
    NavGraph cube;
    cube.setSource(box(glm::vec3(-1), glm::vec3(1)));
    ASSERT_TRUE(cube.scan());
    EXPECT_EQ(cube.surfaceZoneCount(), cube.triangleCount());
    expectSameAsSearch(cube, queriesFor(cube, 4000, 5));

    // A prism whose two long faces meet at 20 degrees: each face folds back
    // over the other near the sharp edge.
    Mesh wedge;
    const float h = 2.0f * std::tan(glm::radians(10.0f));
    for (float z : {-1.0f, 1.0f}) {
        wedge.vertices.emplace_back(0.0f, 0.0f, z); // the sharp edge
        wedge.vertices.emplace_back(2.0f, h, z);
        wedge.vertices.emplace_back(2.0f, -h, z);
    }
    wedge.indices = {0, 4, 1, 0, 3, 4, 0, 2, 5, 0, 5, 3, 1, 5, 2, 1, 4, 5, 0, 1, 2, 3, 5, 4};
    NavGraph sharp;
    sharp.setSource(wedge);
    ASSERT_TRUE(sharp.scan());
    EXPECT_LT(sharp.surfaceZoneCount(), sharp.triangleCount());
    expectSameAsSearch(sharp, queriesFor(sharp, 4000, 9));
}

} // namespace
} // namespace engine
