// The mesh checks the level objects and the surface graph rely on.
#include "platform/geometry/MeshTools.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The unit cube [0,1]^3, wound counter-clockwise seen from outside.
Mesh unitCube() {
    // The bits of a vertex's index are its coordinates, with x in bit 0, y in bit 1 and z in bit
    // 2, so vertex 5 is (1, 0, 1). The damage cases rely on the triangle order, with {0, 2, 1}
    // first and {3, 7, 5} last.
    Mesh m;
    for (int i = 0; i < 8; ++i)
        m.vertices.emplace_back(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1));
    m.indices = {0, 2, 1, 1, 2, 3,  // z = 0
                 4, 5, 6, 5, 7, 6,  // z = 1
                 0, 1, 4, 1, 5, 4,  // y = 0
                 2, 6, 3, 3, 6, 7,  // y = 1
                 0, 4, 2, 2, 4, 6,  // x = 0
                 1, 3, 5, 3, 7, 5}; // x = 1
    return m;
}

TEST(MeshTools, ClosedCubeIsConsistentWithUnitVolume) {
    const Mesh cube = unitCube();
    const ManifoldReport r = checkManifold(cube);
    EXPECT_TRUE(r.closedAndConsistent());
    // Twelve triangles have 36 sides, each shared by two: the cube's 12 edges and one diagonal on
    // each of 6 faces.
    EXPECT_EQ(r.edges, 18u);
    EXPECT_NEAR(signedVolume(cube), 1.0, 1e-9);
    EXPECT_NEAR(surfaceArea(cube), 6.0, 1e-9);
    EXPECT_NEAR(maxCreaseAngleDegrees(cube), 90.0f, 1e-3f);
    MeshBounds b = computeBounds(cube);
    EXPECT_EQ(b.min, glm::vec3(0.0f));
    EXPECT_EQ(b.max, glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(b.largestExtent(), 1.0f);
}

// One way to break the cube and the counts expected afterwards. The function is a plain pointer,
// so the lambdas given for it cannot capture anything.
struct Damage {
    const char* name;
    void (*apply)(Mesh&);
    size_t boundary, nonManifold, misoriented, badIndices, collapsed;
};

class MeshDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(MeshDamage, IsReported) {
    Mesh cube = unitCube();
    GetParam().apply(cube);
    const ManifoldReport r = checkManifold(cube);
    EXPECT_FALSE(r.closedAndConsistent());
    EXPECT_EQ(r.boundaryEdges, GetParam().boundary);
    EXPECT_EQ(r.nonManifoldEdges, GetParam().nonManifold);
    EXPECT_EQ(r.misorientedEdges, GetParam().misoriented);
    EXPECT_EQ(r.badIndices, GetParam().badIndices);
    EXPECT_EQ(r.collapsedTriangles, GetParam().collapsed);
}

// Dropping a triangle leaves its three edges with one user each. Flipping one keeps two users per
// edge, but both then run the same way, so the edges are misoriented and not open. The names
// become part of the test names, so they must hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cube, MeshDamage,
    ::testing::Values(
        Damage{"MissingTriangle", [](Mesh& m) { m.indices.resize(m.indices.size() - 3); }, 3, 0, 0, 0, 0},
        Damage{"FlippedTriangle", [](Mesh& m) { std::swap(m.indices[1], m.indices[2]); }, 0, 0, 3, 0, 0},
        Damage{"DuplicatedTriangle",
               [](Mesh& m) {
                   // The three edges of the first triangle now have three users each.
                   m.indices.insert(m.indices.end(), {m.indices[0], m.indices[1], m.indices[2]});
               },
               0, 3, 0, 0, 0},
        Damage{"IndexPastTheEnd",
               [](Mesh& m) {
                   m.indices.resize(m.indices.size() - 3);
                   // Index 99 is past the 8 vertices. The boundary count stays at the 3 edges
                   // opened by the removal, so a triangle with a bad index adds no edges of its
                   // own.
                   m.indices.insert(m.indices.end(), {1, 5, 99});
               },
               3, 0, 0, 1, 0},
        Damage{"CollapsedTriangle",
               [](Mesh& m) {
                   m.indices.resize(m.indices.size() - 3);
                   // Vertex 3 is named twice, so this triangle is counted as collapsed and does
                   // not close any of the opened edges.
                   m.indices.insert(m.indices.end(), {3, 3, 5});
               },
               3, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(MeshTools, FlippingEveryTriangleNegatesTheVolume) {
    Mesh cube = unitCube();
    for (size_t t = 0; t < cube.triangleCount(); ++t)
        std::swap(cube.indices[3 * t + 1], cube.indices[3 * t + 2]);
    // Neighbours still agree with each other after a full flip, so only the sign of the volume
    // reveals an inside-out mesh.
    EXPECT_TRUE(checkManifold(cube).closedAndConsistent());
    EXPECT_NEAR(signedVolume(cube), -1.0, 1e-9);
}

TEST(MeshTools, VertexNormalsOfACubePointAlongItsDiagonals) {
    Mesh cube = unitCube();
    computeVertexNormals(cube);
    ASSERT_EQ(cube.normals.size(), 8u);
    const glm::vec3 centre(0.5f);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(glm::length(cube.normals[i]), 1.0f, 1e-5f);
        // Each corner meets one or two triangles of each of its three faces,
        // so the normal leans outward (exactly along the diagonal only when
        // the faces weigh the same).
        EXPECT_GT(glm::dot(cube.normals[i], glm::normalize(cube.vertices[i] - centre)), 0.8f);
    }
}

TEST(MeshTools, CountsSlivers) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
    // Vertices 0, 1 and 3 lie on the x axis, so that triangle has no area although its indices
    // differ. The first triangle is sound and must not be counted.
    m.indices = {0, 1, 2, 0, 1, 3, 2, 2, 1};
    EXPECT_EQ(countDegenerateTriangles(m), 2u); // the flat one and the one naming a vertex twice
}

} // namespace
} // namespace engine
