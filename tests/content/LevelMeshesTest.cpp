// The ten level objects: closed, outward-wound, smooth surfaces of the right
// size and triangle budget.
#include "content/meshes/LevelMeshes.h"
#include "platform/geometry/MeshTools.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <map>

namespace {

// Checks the generated level meshes by name: the parameterised tests run once for each name in
// allLevelMeshNames(), while the plain tests check the name lists, flatness, colours and the
// answer to an unknown name. Most tests take their mesh from this cache, which builds it on first
// request and shares it within the process, so a test must not depend on being the first to ask.
// The returned reference stays valid as more names are added, because std::map does not move its
// elements.
const engine::Mesh& cachedMesh(const std::string& name) {
    static std::map<std::string, engine::Mesh> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, buildLevelMesh(name)).first;
    return it->second;
}

class LevelMesh : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelMesh, IsClosedManifoldAndWoundOutward) {
    const engine::Mesh& mesh = cachedMesh(GetParam());
    const engine::ManifoldReport report = engine::checkManifold(mesh);
    // On a closed surface two triangles share each edge, so E = 3F/2. The Euler check below then
    // fixes the vertex count: 5000 triangles have 7500 edges and need 2502 vertices.
    EXPECT_EQ(report.boundaryEdges, 0u);
    EXPECT_EQ(report.nonManifoldEdges, 0u);
    EXPECT_EQ(report.misorientedEdges, 0u);
    EXPECT_EQ(report.badIndices, 0u);
    EXPECT_EQ(report.collapsedTriangles, 0u);
    // A closed surface: V - E + F = 2 (a sphere's topology).
    EXPECT_EQ(long(mesh.vertices.size()) - long(report.edges) + long(mesh.triangleCount()), 2);
    // Reversing every triangle leaves neighbours consistent with each other, so only the sign of
    // the volume tells an inside-out mesh from an outward one.
    EXPECT_GT(engine::signedVolume(mesh), 0.0);
    EXPECT_EQ(engine::countDegenerateTriangles(mesh, 1e-6f), 0u);
}

TEST_P(LevelMesh, HasTheTriangleBudgetAndSize) {
    const engine::Mesh& mesh = cachedMesh(GetParam());
    EXPECT_GE(mesh.triangleCount(), 5000u);
    EXPECT_LE(mesh.triangleCount(), 40000u);
    const engine::MeshBounds b = engine::computeBounds(mesh);
    EXPECT_GE(b.largestExtent(), 10.0f);
    EXPECT_LE(b.largestExtent(), 30.0f);
    // Centred on its box.
    EXPECT_LT(glm::length(b.center()), 1e-3f);
}

TEST_P(LevelMesh, IsSmoothEnoughToCrawlOver) {
    const engine::Mesh& mesh = cachedMesh(GetParam());
    EXPECT_LT(engine::maxCreaseAngleDegrees(mesh), 40.0f);
}

TEST_P(LevelMesh, VertexNormalsAreUnitAndAgreeWithTheFaces) {
    const engine::Mesh& mesh = cachedMesh(GetParam());
    // Fatal on mismatch, because the loop below indexes the normals with vertex indices.
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    for (const glm::vec3& n : mesh.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        const uint32_t* i = &mesh.indices[3 * t];
        // The cross product follows the winding order. A zero-area triangle would normalise to
        // NaN, which fails the comparison below.
        glm::vec3 face = glm::normalize(
            glm::cross(mesh.vertices[i[1]] - mesh.vertices[i[0]], mesh.vertices[i[2]] - mesh.vertices[i[0]]));
        // Both vectors have unit length, so a dot product above 0.5 keeps each corner normal
        // within 60 degrees of its face.
        for (int k = 0; k < 3; ++k)
            ASSERT_GT(glm::dot(face, mesh.normals[i[k]]), 0.5f) << "triangle " << t;
    }
}

TEST_P(LevelMesh, IsBuiltTheSameEveryTime) {
    const engine::Mesh& first = cachedMesh(GetParam());
    // Built directly, since a second cachedMesh call would return the same object and compare it
    // with itself.
    const engine::Mesh again = buildLevelMesh(GetParam());
    EXPECT_EQ(first.indices, again.indices);
    // Must stop the test on a mismatch: std::equal below takes its length from the first range
    // alone.
    ASSERT_EQ(first.vertices.size(), again.vertices.size());
    EXPECT_TRUE(std::equal(first.vertices.begin(), first.vertices.end(), again.vertices.begin()));
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllLevels, LevelMesh, ::testing::ValuesIn(allLevelMeshNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(LevelMeshes, NamesFollowTheBuiltInLevelOrder) {
    const std::vector<std::string> expected = {
        "Apple_abstract", "Banana_abstract", "Cola_abstract",  "Duck_abstract",      "Egypt_abstract",
        "Head_abstract",  "UFO_abstract",    "Clock_abstract", "PizzaFlat_abstract", "EarthFlat_abstract"};
    EXPECT_EQ(levelMeshNames(), expected);
    // The extra objects come after the ten.
    const std::vector<std::string> extras = {"Island_abstract", "Stump_abstract"};
    EXPECT_EQ(extraLevelMeshNames(), extras);
    std::vector<std::string> all = expected;
    all.insert(all.end(), extras.begin(), extras.end());
    EXPECT_EQ(allLevelMeshNames(), all);
}

TEST(LevelMeshes, FlatObjectsAreThinDiscs) {
    for (const std::string& name : allLevelMeshNames()) {
        const engine::MeshBounds b = engine::computeBounds(cachedMesh(name));
        const glm::vec3 s = b.size();
        const float thinnest = std::min(s.x, std::min(s.y, s.z));
        // Spelled out here so that isFlatLevelMesh is checked against an independent list; the two
        // extra objects count as not flat.
        const bool expectedFlat = name == "PizzaFlat_abstract" || name == "EarthFlat_abstract";
        EXPECT_EQ(isFlatLevelMesh(name), expectedFlat) << name;
        if (expectedFlat) {
            EXPECT_GE(thinnest, 1.0f) << name;
            EXPECT_LE(thinnest, 3.0f) << name;
            EXPECT_GE(b.largestExtent(), 20.0f) << name;
        } else {
            EXPECT_GT(thinnest, 3.0f) << name;
        }
    }
}

TEST(LevelMeshes, EachObjectHasItsOwnMainColour) {
    const auto& names = allLevelMeshNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const glm::vec3 c = levelMeshColor(names[i]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(c[k], 0.0f);
            EXPECT_LE(c[k], 1.0f);
        }
        EXPECT_EQ(levelMeshColorRGBA(names[i]), glm::vec4(c, 1.0f));
        ASSERT_NE(findLevelMeshInfo(names[i]), nullptr);
        // Compares each pair once. The distance is Euclidean in RGB: a difference of 0.03 in all
        // three channels gives about 0.052 and just passes.
        for (size_t j = 0; j < i; ++j)
            EXPECT_GT(glm::length(c - levelMeshColor(names[j])), 0.05f) << names[i];
    }
}

TEST(LevelMeshes, UnknownNameGivesAnEmptyMeshAndAWarning) {
    // Created before the build, so that it is in place when the warning is logged.
    engine::LogCapture log;
    const engine::Mesh mesh = buildLevelMesh("Teapot_abstract");
    EXPECT_EQ(mesh.triangleCount(), 0u);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "Teapot_abstract"));
    EXPECT_EQ(findLevelMeshInfo("Teapot_abstract"), nullptr);
    EXPECT_FALSE(isFlatLevelMesh("Teapot_abstract"));
    // An unknown name gets opaque-range white rather than an error, so a null findLevelMeshInfo is
    // what reveals it.
    EXPECT_EQ(levelMeshColor("Teapot_abstract"), glm::vec3(1.0f));
}

} // namespace
