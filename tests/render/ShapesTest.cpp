// The primitive shapes the renderer makes, and the patches big meshes are
// drawn in: closed, wound outward, of the engine's sizes; patches that cover
// every triangle once and are only left out when all of them face away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <tuple>

#include "content/meshes/LevelMeshes.h"
#include "render/SceneRenderer.h"
#include "render/art/Shapes.h"

using namespace render;

namespace {

constexpr double kPi = 3.14159265358979;

// Adds the signed volumes of the tetrahedra spanned by the origin and each triangle. On a closed
// mesh the parts outside it cancel, so the sum is the enclosed volume: positive when triangles run
// counter-clockwise seen from outside, negative when they are wound inward.
double signedVolume(const engine::Mesh& m) {
    double v = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::dvec3 a(m.vertices[m.indices[t]]), b(m.vertices[m.indices[t + 1]]),
            c(m.vertices[m.indices[t + 2]]);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

// Needs one unit normal per vertex, then counts the triangle corners whose normal does not lean to
// the side the winding faces. A failed ASSERT leaves just this helper, and the calling test goes
// on.
void expectNormalsAgreeWithFaces(const engine::Mesh& m) {
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (const glm::vec3& n : m.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    int disagree = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const glm::vec3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                        &c = m.vertices[m.indices[t + 2]];
        glm::vec3 f = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area; with almost none there is no
        // direction to compare a normal with.
        if (glm::length(f) < 1e-9f)
            continue;
        for (int k = 0; k < 3; ++k)
            if (glm::dot(m.normals[m.indices[t + k]], f) <= 0.0f)
                ++disagree;
    }
    EXPECT_EQ(disagree, 0);
}

TEST(Shapes, PrimitivesHaveTheEnginesSizesAndFaceOutward) {
    struct Case {
        engine::PrimitiveShape shape;
        double volume;
        double tolerance;
    };
    // Volumes follow from a radius of 0.5: the sphere is 4/3 pi 0.125, about 0.524, and the
    // cylinder of height 2 about 1.571. The capsule is a cylinder of height 1 plus one whole
    // sphere, so it is also 2 tall. The torus has ring radius 0.5 and tube radius 0.15.
    const Case cases[] = {
        {engine::PrimitiveShape::Sphere, 4.0 / 3.0 * kPi * 0.125, 0.02},
        {engine::PrimitiveShape::Cube, 1.0, 1e-6},
        {engine::PrimitiveShape::Cylinder, kPi * 0.25 * 2.0, 0.02},
        {engine::PrimitiveShape::Capsule, kPi * 0.25 * 1.0 + 4.0 / 3.0 * kPi * 0.125, 0.02},
        {engine::PrimitiveShape::Cone, kPi * 0.25 / 3.0, 0.02},
        {engine::PrimitiveShape::Torus, 2.0 * kPi * kPi * 0.5 * 0.15 * 0.15, 0.03},
    };
    for (const Case& c : cases) {
        engine::Mesh m = makePrimitive(c.shape, 0);
        ASSERT_FALSE(m.indices.empty());
        double v = signedVolume(m);
        EXPECT_GT(v, 0.0) << static_cast<int>(c.shape);
        // Compared as a ratio, so small and large shapes get the same relative slack. Flat facets
        // cannot fill a curved shape exactly: 0.02 * 2.5 allows the sphere 5 percent, while the
        // cube must match almost to rounding.
        EXPECT_NEAR(v / c.volume, 1.0, c.tolerance * 2.5) << static_cast<int>(c.shape);
        expectNormalsAgreeWithFaces(m);
    }
    // The quad: side 1 facing +Z.
    engine::Mesh quad = makePrimitive(engine::PrimitiveShape::Quad, 0);
    ASSERT_EQ(quad.indices.size(), 6u);
    // A flat quad encloses no volume, so its facing is read from the winding of its first
    // triangle.
    glm::vec3 f = glm::cross(quad.vertices[quad.indices[1]] - quad.vertices[quad.indices[0]],
                             quad.vertices[quad.indices[2]] - quad.vertices[quad.indices[0]]);
    EXPECT_GT(f.z, 0.0f);
    // The hemisphere the helmet and the shroom use is closed too.
    engine::Mesh dome = makeHemisphere(16, 6);
    EXPECT_NEAR(signedVolume(dome) / (2.0 / 3.0 * kPi * 0.125), 1.0, 0.05);
}

TEST(Shapes, CoarserDetailMeansFewerTriangles) {
    // The largest size_t lets level 0 pass its comparison; after that each level must have
    // strictly fewer indices than the one before.
    size_t previous = SIZE_MAX;
    for (int d = 0; d < kShapeDetailLevels; ++d) {
        size_t n = makePrimitive(engine::PrimitiveShape::Sphere, d).indices.size();
        EXPECT_LT(n, previous);
        previous = n;
    }
}

TEST(Shapes, MissingNormalsAreMadeFromTheFaces) {
    engine::Mesh m = makeCube();
    m.normals.clear();
    ensureNormals(m);
    expectNormalsAgreeWithFaces(m);
}

TEST(Clusters, EveryTriangleOfALevelObjectIsInExactlyOnePatch) {
    for (const std::string& name : {std::string("Apple_abstract"), std::string("PizzaFlat_abstract")}) {
        engine::Mesh mesh = buildLevelMesh(name);
        std::map<std::tuple<uint32_t, uint32_t, uint32_t>, int> before;
        // Counts triangles by their index triple in corner order. Comparing the counts before and
        // after clustering lets whole triangles move within the index list, but shows one that was
        // lost, doubled or had its corners reordered.
        for (size_t t = 0; t < mesh.indices.size(); t += 3)
            ++before[{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]}];
        std::vector<MeshCluster> clusters = buildClusters(mesh, 5);
        ASSERT_GT(clusters.size(), 20u) << name;
        size_t covered = 0;
        // Patches must lie end to end in the index list: if the first holds 30 indices, the second
        // has to start at 30. With the total checked below, that leaves no gap and no overlap.
        GLsizei expectFirst = 0;
        for (const MeshCluster& c : clusters) {
            EXPECT_EQ(c.firstIndex, expectFirst);
            EXPECT_EQ(c.indexCount % 3, 0);
            expectFirst += c.indexCount;
            covered += static_cast<size_t>(c.indexCount);
        }
        EXPECT_EQ(covered, mesh.indices.size());
        std::map<std::tuple<uint32_t, uint32_t, uint32_t>, int> after;
        for (size_t t = 0; t < mesh.indices.size(); t += 3)
            ++after[{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]}];
        EXPECT_EQ(before, after) << name;
    }
}

TEST(Clusters, APatchIsLeftOutOnlyWhenNoneOfItsTrianglesFacesTheCamera) {
    engine::Mesh mesh = buildLevelMesh("Duck_abstract");
    std::vector<MeshCluster> clusters = buildClusters(mesh, 5);
    const glm::mat4 models[] = {
        glm::mat4(1.0f),
        glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0.3f, 1, 0.2f)), glm::vec3(1.6f))};
    const glm::vec3 cameras[] = {{0, 25, -40}, {30, 0, 0}, {0, -20, 5}, {3, 14, 3}, {-8, 2, 12}};
    int culled = 0;
    for (const glm::mat4& model : models)
        for (const glm::vec3& cam : cameras)
            for (const MeshCluster& c : clusters) {
                // The rule is one-sided: a patch that is kept may still face away entirely, which
                // costs drawing time but no picture, so just the culled ones are examined.
                if (!clusterFacesAway(c, model, cam))
                    continue;
                ++culled;
                for (GLsizei i = c.firstIndex; i < c.firstIndex + c.indexCount; i += 3) {
                    glm::vec3 a =
                        glm::vec3(model * glm::vec4(mesh.vertices[mesh.indices[static_cast<size_t>(i)]], 1));
                    glm::vec3 b = glm::vec3(
                        model * glm::vec4(mesh.vertices[mesh.indices[static_cast<size_t>(i) + 1]], 1));
                    glm::vec3 d = glm::vec3(
                        model * glm::vec4(mesh.vertices[mesh.indices[static_cast<size_t>(i) + 2]], 1));
                    glm::vec3 normal = glm::cross(b - a, d - a);
                    // Dividing the dot product by the normal's length gives the camera's distance
                    // behind the triangle's plane, so the tolerance is 1e-4 units whatever the
                    // triangle's size. A triangle at z = 0 facing +Z with the camera at z = 5
                    // gives a negative value and fails.
                    ASSERT_GE(glm::dot(normal, a - cam), -1e-4f * glm::length(normal))
                        << "a visible triangle was left out";
                }
            }
    // And the test is not empty: from outside, about half the object faces away.
    EXPECT_GT(culled, 20);
}

} // namespace
