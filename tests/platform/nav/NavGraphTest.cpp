// The surface graph: placement and rescans, nearest points, adjacency and
// paths over the outside of the level objects.
#include "platform/nav/NavGraph.h"

#include "NavTestSupport.h"
#include "platform/services/Log.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <queue>
#include <random>

namespace engine {
namespace {

using navtest::levelGraph;
using navtest::pathLength;

// Shortest walk along mesh edges between two surface points (through the
// corners of their triangles): never shorter than the true shortest path
// over the surface, usually a few percent longer.
float edgeWalkDistance(const Mesh& mesh, const NavGraph& g, const NavHit& from, const NavHit& to) {
    // Every edge is linked both ways. An edge shared by two triangles is entered twice, which
    // leaves the shortest distances unchanged.
    std::vector<std::vector<std::pair<uint32_t, float>>> links(mesh.vertices.size());
    for (size_t t = 0; t < mesh.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k) {
            uint32_t a = mesh.indices[3 * t + k], b = mesh.indices[3 * t + (k + 1) % 3];
            float d = glm::length(mesh.vertices[a] - mesh.vertices[b]);
            links[a].push_back({b, d});
            links[b].push_back({a, d});
        }
    // The graph may number its vertices differently from the mesh, so corners are matched by exact
    // position. That needs a graph at scale 1 without offset or rotation; a corner that matched no
    // vertex would keep id 0.
    auto cornerIds = [&](const NavHit& h) {
        std::array<uint32_t, 3> ids{};
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 c = g.corner(h.triangle, k);
            for (uint32_t v = 0; v < mesh.vertices.size(); ++v)
                if (mesh.vertices[v] == c)
                    ids[size_t(k)] = v;
        }
        return ids;
    };
    std::vector<float> dist(mesh.vertices.size(), 1e30f);
    using Item = std::pair<float, uint32_t>;
    // std::greater puts the smallest distance on top, so vertices are settled from near to far.
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    // All three corners of the start triangle are seeded, each with its straight distance from the
    // start point, so one run finds the best corner to leave by.
    for (uint32_t v : cornerIds(from)) {
        dist[v] = glm::length(mesh.vertices[v] - from.point);
        open.push({dist[v], v});
    }
    while (!open.empty()) {
        auto [d, v] = open.top();
        open.pop();
        // The queue cannot lower an entry's distance, so a better one is pushed beside it. A
        // vertex queued at 5 and then at 3 is handled at 3, and the old 5 is dropped here.
        if (d > dist[v])
            continue;
        for (auto [n, w] : links[v])
            if (d + w < dist[n]) {
                dist[n] = d + w;
                open.push({dist[n], n});
            }
    }
    // The walk ends through whichever corner of the last triangle is cheapest. Two points in one
    // triangle still go by way of a corner, so the result is an upper bound there too.
    float best = 1e30f;
    for (uint32_t v : cornerIds(to))
        best = std::min(best, dist[v] + glm::length(mesh.vertices[v] - to.point));
    return best;
}

// Every point on the surface, every segment on it too (its middle is), and
// every segment no longer than a triangle is wide.
void expectOnSurface(const NavGraph& g, const std::vector<glm::vec3>& path) {
    // A failed ASSERT leaves only this helper, not the test that called it. An empty path passes,
    // so callers check findPath's result first.
    for (size_t i = 0; i < path.size(); ++i) {
        ASSERT_LT(g.nearestPoint(path[i]).distance, 1e-3f) << "point " << i;
        if (i == 0)
            continue;
        // A chord through the object has both ends on the surface, so only its middle gives it
        // away.
        ASSERT_LT(g.nearestPoint(0.5f * (path[i] + path[i - 1])).distance, 1e-3f) << "segment " << i;
        // Two points of one triangle are never farther apart than its longest side; the small
        // addition covers rounding.
        ASSERT_LE(glm::length(path[i] - path[i - 1]), g.longestEdge() + 1e-4f) << "segment " << i;
    }
}

// The parameter is a level name. The graphs come from a cache shared by the whole test program, so
// these tests only read them.
class LevelGraph : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelGraph, EveryTriangleHasThreeNeighboursThatPointBack) {
    const NavGraph& g = levelGraph(GetParam());
    ASSERT_TRUE(g.isScanned());
    for (size_t t = 0; t < g.triangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int n = g.neighbor(int(t), k);
            // A negative neighbour stands for an open border, which a closed object must not have.
            ASSERT_GE(n, 0);
            // The neighbour shares the two corners of that edge and has t
            // across one of its own edges.
            int shared = 0, back = 0;
            for (int j = 0; j < 3; ++j) {
                // Edge k runs from corner k to corner k + 1, wrapping from 2 to 0. The comparison
                // has no tolerance, so both triangles must give the very same corner positions.
                if (g.corner(n, j) == g.corner(int(t), k) || g.corner(n, j) == g.corner(int(t), (k + 1) % 3))
                    ++shared;
                if (g.neighbor(n, j) == int(t))
                    ++back;
            }
            ASSERT_EQ(shared, 2);
            // Zero would mean a one-way link, and two would mean the same pair of triangles joined
            // across two edges.
            ASSERT_EQ(back, 1);
        }
    }
}

TEST_P(LevelGraph, PathFromTopToUndersideStaysOnTheSurface) {
    const NavGraph& g = levelGraph(GetParam());
    const Mesh& mesh = g.source();
    const NavHit top = navtest::topPoint(g), bottom = navtest::bottomPoint(g);
    std::vector<glm::vec3> path;
    ASSERT_TRUE(g.findPath(top.point, bottom.point, path));
    ASSERT_GE(path.size(), 2u);
    EXPECT_LT(glm::length(path.front() - top.point), 1e-4f);
    EXPECT_LT(glm::length(path.back() - bottom.point), 1e-4f);
    expectOnSurface(g, path);
    const float len = pathLength(path);
    // The straight line between the two points is the least any route can measure, and a path
    // around the object must exceed it.
    EXPECT_GT(len, glm::length(top.point - bottom.point));
    // Top to bottom there are often two routes of almost the same length
    // (over the clock's face or its back); either will do.
    EXPECT_LE(len, edgeWalkDistance(mesh, g, top, bottom) * 1.05f);
}

TEST_P(LevelGraph, RandomPathsAreShortAndOnTheSurface) {
    const NavGraph& g = levelGraph(GetParam());
    // The fixed seed repeats the same point pairs on each run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<glm::vec3> path;
    for (int i = 0; i < 12; ++i) {
        const NavHit a = g.samplePoint(u(rng), u(rng), u(rng));
        const NavHit b = g.samplePoint(u(rng), u(rng), u(rng));
        ASSERT_TRUE(g.findPath(a, b, path));
        expectOnSurface(g, path);
        // The edge walk is normally the longer of the two, so 2 percent is ample. The absolute
        // 1e-3 matters for samples close together, where a percentage allows almost nothing.
        EXPECT_LE(pathLength(path), edgeWalkDistance(g.source(), g, a, b) * 1.02f + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelGraph, ::testing::ValuesIn(levelMeshNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The level pointer is not copied into a string, so it must outlive the tests, as the literals
// used below do.
struct Placement {
    const char* level;
    float scale;
    glm::vec3 offset;
    glm::quat rotation;
};

class PlacedGraph : public ::testing::TestWithParam<Placement> {};

TEST_P(PlacedGraph, NearestPointMatchesBruteForce) {
    const Placement& pl = GetParam();
    NavGraph g;
    g.setSource(buildLevelMesh(pl.level));
    g.setScale(pl.scale);
    g.setOffset(pl.offset);
    g.setRotation(pl.rotation);
    ASSERT_TRUE(g.scan());

    std::mt19937 rng(99);
    const MeshBounds b = g.bounds();
    // The box is widened by 4 on each side, so queries fall inside the object, close to it and
    // well outside.
    std::uniform_real_distribution<float> ux(b.min.x - 4, b.max.x + 4), uy(b.min.y - 4, b.max.y + 4),
        uz(b.min.z - 4, b.max.z + 4);
    std::normal_distribution<float> gauss;
    for (int i = 0; i < 150; ++i) {
        glm::vec3 p(ux(rng), uy(rng), uz(rng));
        // Every tenth query is moved 60 units from the centre. Normalizing three Gaussian values
        // gives directions spread evenly over the sphere.
        if (i % 10 == 0)
            p = b.center() + glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng))) * 60.0f;
        // Every third query gets a hint unrelated to its point, such as 111 modulo the triangle
        // count for i = 3. A poor hint must not change the distance found; -1 gives none.
        const NavHit hit = g.nearestPoint(p, i % 3 == 0 ? int(i * 37) % int(g.triangleCount()) : -1);
        ASSERT_TRUE(hit.valid());
        EXPECT_NEAR(hit.distance, navtest::bruteForceDistance(g, p), 2e-4f) << "point " << i;
        EXPECT_NEAR(glm::length(p - hit.point), hit.distance, 1e-4f);
        // The weights belong to corners 0, 1 and 2 in that order, and must rebuild the hit point
        // in placed coordinates.
        const glm::vec3 onTriangle = g.corner(hit.triangle, 0) * hit.barycentric.x +
                                     g.corner(hit.triangle, 1) * hit.barycentric.y +
                                     g.corner(hit.triangle, 2) * hit.barycentric.z;
        EXPECT_LT(glm::length(onTriangle - hit.point), 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
        // The two normals may differ, but for unit vectors a dot product above 0.5 keeps them
        // within 60 degrees and on the same side of the surface.
        EXPECT_GT(glm::dot(hit.normal, hit.faceNormal), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacedGraph,
    ::testing::Values(Placement{"Duck_abstract", 1.0f, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)},
                      Placement{"PizzaFlat_abstract", 0.8f, glm::vec3(3, -2, 5),
                                glm::angleAxis(0.5f, glm::normalize(glm::vec3(1, 2, 0.5f)))},
                      Placement{"Banana_abstract", 1.5f, glm::vec3(-10, 4, 0),
                                glm::angleAxis(2.0f, glm::vec3(0, 0, 1))}),
    [](const ::testing::TestParamInfo<Placement>& info) {
        // "Duck_abstract" becomes "Duck". The shortened names must stay unique, since gtest
        // rejects two cases with the same name, so a second placement of one level would need
        // another suffix.
        return std::string(info.param.level).substr(0, std::string(info.param.level).find('_'));
    });

// The apple at scale 1 placed at offset.
const NavGraph& levelGraphAt(const glm::vec3& offset) {
    // One graph is kept and scanned again only when the offset changes, so calls in a loop cost a
    // single scan. A reference from an earlier call shows the new placement after that.
    static NavGraph g;
    if (!g.isScanned() || g.offset() != offset) {
        g.setSource(buildLevelMesh("Apple_abstract"));
        g.setOffset(offset);
        g.scan();
    }
    return g;
}

TEST(NavGraph, RescanAtScaleOneAndAHalfMatchesTheScaledMesh) {
    NavGraph g;
    const glm::vec3 offset(2.0f, 1.0f, -3.0f);
    g.setSource(buildLevelMesh("Apple_abstract"));
    g.setOffset(offset);
    ASSERT_TRUE(g.scan());
    const uint64_t scans = g.scanCount();

    // Corners are stored by triangle index, so the comparison below also demands that a rescan
    // keeps the order of triangles and corners.
    std::vector<std::array<glm::vec3, 3>> before;
    for (size_t t = 0; t < g.triangleCount(); ++t)
        before.push_back({g.corner(int(t), 0), g.corner(int(t), 1), g.corner(int(t), 2)});
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-15.0f, 15.0f);
    std::vector<glm::vec3> queries;
    std::vector<float> distanceBefore;
    for (int i = 0; i < 100; ++i) {
        queries.push_back(offset + glm::vec3(u(rng), u(rng), u(rng)));
        distanceBefore.push_back(g.nearestPoint(queries.back()).distance);
    }
    std::vector<glm::vec3> path;
    ASSERT_TRUE(g.findPath(navtest::topPoint(g).point, navtest::bottomPoint(g).point, path));
    const float lengthBefore = pathLength(path);

    // Scale about the offset, as a rescaled level object does, keeping the offset.
    g.setScale(1.5f);
    g.setOffset(offset);
    ASSERT_TRUE(g.rescan());
    // Exactly one more scan: the setters must not scan by themselves.
    EXPECT_EQ(g.scanCount(), scans + 1);
    ASSERT_EQ(g.triangleCount(), before.size());
    // With the offset at x = 2, a corner at x = 4 must move to 2 + 1.5 * 2 = 5.
    for (size_t t = 0; t < before.size(); ++t)
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(glm::length(g.corner(int(t), k) - (offset + 1.5f * (before[t][size_t(k)] - offset))),
                      1e-4f);
    // The scaled query's nearest point is the scaled nearest point: its
    // distance grows by the scale and it lies on the scaled surface.
    for (size_t i = 0; i < queries.size(); ++i) {
        const glm::vec3 scaledQuery = offset + 1.5f * (queries[i] - offset);
        const NavHit hit = g.nearestPoint(scaledQuery);
        EXPECT_NEAR(hit.distance, 1.5f * distanceBefore[i], 1e-4f) << i;
        // Two surface points can be equally near, so the hit is not compared with the earlier one.
        // It is mapped back to scale 1 and only has to lie on the unscaled surface.
        const glm::vec3 unscaled = offset + (hit.point - offset) / 1.5f;
        EXPECT_LT(navtest::bruteForceDistance(levelGraphAt(offset), unscaled), 1e-4f) << i;
    }
    ASSERT_TRUE(g.findPath(navtest::topPoint(g).point, navtest::bottomPoint(g).point, path));
    // The slack is 1 percent of the unscaled length: a path of 30 must come to 45 within 0.3.
    EXPECT_NEAR(pathLength(path), 1.5f * lengthBefore, 0.01f * lengthBefore);
}

TEST(NavGraph, StraightLineOnAFlatPlane) {
    NavGraph g;
    g.setSource(navtest::planeGrid(10, 10, [](int, int) { return true; }));
    ASSERT_TRUE(g.scan());
    // Both ends lie inside cells, so a path that merely followed grid edges would be longer than
    // the straight 11.5 units and fail.
    const glm::vec3 a(0.5f, 0, 0.7f), b(9.3f, 0, 8.1f);
    std::vector<glm::vec3> path;
    ASSERT_TRUE(g.findPath(a, b, path));
    EXPECT_NEAR(pathLength(path), glm::length(b - a), 1e-4f);
    const glm::vec3 dir = glm::normalize(b - a);
    for (const glm::vec3& p : path)
        EXPECT_LT(glm::length(glm::cross(p - a, dir)), 1e-4f);
}

TEST(NavGraph, PathBendsAroundTheInnerCornerOfAnL) {
    NavGraph g;
    // A 10 x 10 plane without its far quarter: the straight line between the
    // two arms would cross the missing quarter.
    g.setSource(navtest::planeGrid(10, 10, [](int i, int j) { return i < 5 || j < 5; }));
    ASSERT_TRUE(g.scan());
    // By way of the corner the route is 4.61 + 4.61 = 9.22, while the forbidden straight line is
    // 9.19. The 1e-4 tolerance below tells them apart.
    const glm::vec3 a(8.5f, 0, 2.0f), corner(5, 0, 5), b(2.0f, 0, 8.5f);
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        std::vector<glm::vec3> path;
        ASSERT_TRUE(g.findPath(from, to, path));
        EXPECT_NEAR(pathLength(path), glm::length(corner - a) + glm::length(b - corner), 1e-4f);
        // The bend itself must be one of the path's points, not just somewhere on a segment.
        float closest = 1e9f;
        for (const glm::vec3& p : path)
            closest = std::min(closest, glm::length(p - corner));
        EXPECT_LT(closest, 1e-5f);
    }
}

TEST(NavGraph, WeldsSplitVerticesIntoOneSurface) {
    // The same object with every triangle holding its own three vertices.
    const Mesh welded = buildLevelMesh("Cola_abstract");
    Mesh soup;
    for (uint32_t i : welded.indices) {
        // The index is taken before the push, when the size equals the position the new vertex
        // will get.
        soup.indices.push_back(uint32_t(soup.vertices.size()));
        soup.vertices.push_back(welded.vertices[i]);
    }
    NavGraph g;
    g.setSource(soup);
    ASSERT_TRUE(g.scan());
    // Welding must merge the copies back to the original count. Otherwise each triangle would be
    // an island without neighbours, and no path could leave it.
    EXPECT_EQ(g.vertexCount(), welded.vertices.size());
    for (size_t t = 0; t < g.triangleCount(); ++t)
        for (int k = 0; k < 3; ++k)
            ASSERT_GE(g.neighbor(int(t), k), 0);
    std::vector<glm::vec3> path;
    EXPECT_TRUE(g.findPath(navtest::topPoint(g).point, navtest::bottomPoint(g).point, path));
}

TEST(NavGraph, NoPathBetweenUnconnectedParts) {
    Mesh two = buildLevelMesh("Apple_abstract");
    // Both counts are taken before the loops, which grow the same vectors and would never end if
    // they tested the live size.
    const size_t n = two.vertices.size();
    const size_t triangles = two.indices.size();
    for (size_t i = 0; i < n; ++i)
        two.vertices.push_back(two.vertices[i] + glm::vec3(40, 0, 0));
    for (size_t i = 0; i < triangles; ++i)
        two.indices.push_back(two.indices[i] + uint32_t(n));
    NavGraph g;
    g.setSource(two);
    ASSERT_TRUE(g.scan());
    // The path starts with a point in it, so a failed search has to clear it.
    std::vector<glm::vec3> path{glm::vec3(1.0f)};
    EXPECT_FALSE(g.findPath(glm::vec3(0, 20, 0), glm::vec3(40, 20, 0), path));
    EXPECT_TRUE(path.empty());
    // A path within the shifted copy is still found, so the failure above comes from the gap
    // between the parts.
    EXPECT_TRUE(g.findPath(glm::vec3(40, 20, 0), glm::vec3(40, -20, 0), path));
}

TEST(NavGraph, EmptyOrBadSourceGivesAnEmptyGraphAndAWarning) {
    LogCapture log;
    NavGraph g;
    EXPECT_FALSE(g.scan());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NavGraph"));
    EXPECT_FALSE(g.isScanned());
    // An empty graph answers queries with an invalid hit, so callers test valid().
    EXPECT_FALSE(g.nearestPoint(glm::vec3(0)).valid());
    EXPECT_FALSE(g.samplePoint(0.5f, 0.5f, 0.5f).valid());
    std::vector<glm::vec3> path;
    EXPECT_FALSE(g.findPath(glm::vec3(0), glm::vec3(1), path));

    // Cleared so that the warning from the previous case cannot satisfy the next check.
    log.clear();
    g.setSource(buildLevelMesh("Apple_abstract"));
    g.setScale(0.0f);
    EXPECT_FALSE(g.scan());
    EXPECT_TRUE(log.contains(LogLevel::Warning, "scale"));
    EXPECT_FALSE(g.isScanned());

    log.clear();
    // The grid has 9 vertices and 4 cells of two triangles. Index 500 is out of range, so only the
    // added triangle is dropped and 8 remain.
    Mesh broken = navtest::planeGrid(2, 2, [](int, int) { return true; });
    broken.indices.insert(broken.indices.end(), {0, 1, 500});
    g.setSource(broken);
    g.setScale(1.0f);
    EXPECT_TRUE(g.scan());
    EXPECT_EQ(g.triangleCount(), 8u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "indices"));
}

TEST(NavGraph, SampledPointsLieOnTheSurface) {
    const NavGraph& g = levelGraph("Head_abstract");
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (int i = 0; i < 200; ++i) {
        const NavHit s = g.samplePoint(u(rng), u(rng), u(rng));
        ASSERT_TRUE(s.valid());
        const NavHit back = g.nearestPoint(s.point);
        EXPECT_LT(back.distance, 1e-4f);
        // Near an edge the search may return the neighbouring triangle, so normals are compared,
        // to about 8 degrees, rather than triangle indices.
        EXPECT_GT(glm::dot(s.normal, back.normal), 0.99f);
    }
}

} // namespace
} // namespace engine
