// The level objects' decorations: every one of the ten gets paint for each
// vertex and drawn-only pieces that are well formed and stay on the object,
// and the paint lands where the object's parts are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "content/meshes/LevelMeshes.h"
#include "platform/geometry/MeshTools.h"
#include "render/art/DecorationKit.h"
#include "render/art/Decorations.h"

using namespace render::art;

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The paint of the vertex farthest along dir (one end of the object).
glm::vec4 paintToward(const engine::Mesh& mesh, const LevelDecorations& art, glm::vec3 dir) {
    // Compares projections on dir, so dir need not be of unit length, and on a tie the lowest
    // index wins. The mesh must have vertices and art.paint one entry for each, since the index
    // found is used on both.
    size_t best = 0;
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        if (glm::dot(mesh.vertices[i], dir) > glm::dot(mesh.vertices[best], dir))
            best = i;
    return art.paint[best];
}

} // namespace

// The parameter is a level mesh name; each one runs as a test of its own, so a failure names the
// object.
class DecorationsPerLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(DecorationsPerLevel, PaintsEveryVertexAndBuildsPiecesThatStayOnTheObject) {
    const std::string name = GetParam();
    const engine::Mesh mesh = buildLevelMesh(name);
    const LevelDecorations art = buildLevelDecorations(name, mesh);

    ASSERT_EQ(art.paint.size(), mesh.vertices.size());
    int painted = 0;
    for (const glm::vec4& p : art.paint) {
        ASSERT_TRUE(std::isfinite(p.r) && std::isfinite(p.g) && std::isfinite(p.b) && std::isfinite(p.a));
        ASSERT_GE(p.a, 0.0f);
        ASSERT_LE(p.a, 1.0f);
        // Premultiplied: the paint's colour and what shows of the material add up to at most 1.
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(p[c], 0.0f);
            // Alpha is the share of the material left showing. A vertex with no paint is (0, 0, 0,
            // 1) and sums to exactly 1; a light grey of 0.8 that hides nearly everything may have
            // an alpha of 0.2 at most.
            ASSERT_LE(p[c] + p.a, 1.0f + 1e-4f);
        }
        // Below 0.5 the paint hides more than half of the material, which is what counts as
        // painted here.
        if (p.a < 0.5f)
            ++painted;
    }
    EXPECT_GT(painted, 0) << name << ": nothing painted";

    ASSERT_FALSE(art.pieces.empty()) << name;
    engine::MeshBounds box = engine::computeBounds(mesh);
    // Pieces may stand out from the object, so its bounding box is widened by 2.5 units on every
    // side. This is a test against the box, not the surface itself.
    const glm::vec3 margin(2.5f);
    for (const DecorationPiece& piece : art.pieces) {
        const engine::Mesh& m = piece.mesh;
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.vertices.size());
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            const glm::vec3& v = m.vertices[i];
            ASSERT_TRUE(finite(v) && finite(m.normals[i])) << name;
            ASSERT_NEAR(glm::length(m.normals[i]), 1.0f, 1e-3f) << name;
            ASSERT_TRUE(glm::all(glm::greaterThanEqual(v, box.min - margin)) &&
                        glm::all(glm::lessThanEqual(v, box.max + margin)))
                << name << ": a piece's vertex is off the object at " << v.x << ", " << v.y << ", " << v.z;
        }
        // Wound to face outward: the triangles' turning agrees with their normals.
        int agree = 0, triangles = 0;
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const glm::vec3 &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                            &c = m.vertices[m.indices[t + 2]];
            glm::vec3 f = glm::cross(b - a, c - a);
            if (glm::length(f) < 1e-10f)
                continue;
            ++triangles;
            // The sum of the three corner normals stands for the smooth surface's direction over
            // the triangle; its length does not matter, as just the sign of the dot product is
            // used.
            glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
            if (glm::dot(f, n) > 0)
                ++agree;
        }
        // Five percent may disagree, and the integer division rounds the limit down: of 50
        // triangles with area, 4750 / 100 = 47 must agree.
        EXPECT_GE(agree, triangles * 95 / 100) << name << ": pieces wound inward";
        for (float c : {piece.color.r, piece.color.g, piece.color.b}) {
            EXPECT_GE(c, 0.0f);
            EXPECT_LE(c, 1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TenLevels, DecorationsPerLevel, ::testing::ValuesIn(levelMeshNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Cuts the test's name at the first underscore, so "Apple_abstract"
                             // becomes "Apple". GoogleTest needs these names to be unique, so two
                             // level meshes must not share the part before the underscore.
                             return info.param.substr(0, info.param.find('_'));
                         });

TEST(Decorations, EveryBuiltInLevelObjectIsDecorated) {
    // The search takes begin() and end() from separate calls, so decoratedLevelNames() must hand
    // back the same container each time.
    for (const std::string& name : levelMeshNames())
        EXPECT_NE(std::find(decoratedLevelNames().begin(), decoratedLevelNames().end(), name),
                  decoratedLevelNames().end())
            << name;
}

TEST(Decorations, MaterialNamesTellTheLevelObject) {
    struct Case {
        const char* material;
        const char* level;
    };
    // A match needs both the "_Main" ending and a known level object in front of it.
    // "Apple_abstract" lacks the ending, "Island_abstract_Main" has it but names no decorated
    // object, and "_Main" leaves no name at all; each gives an empty string.
    const Case cases[] = {
        {"Apple_abstract_Main", "Apple_abstract"},
        {"EarthFlat_abstract_Main", "EarthFlat_abstract"},
        {"Apple_abstract", ""},
        {"_Main", ""},
        {"Level", ""},
        {"Island_abstract_Main", ""},
        {"Nothing_Main", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelNameOfMaterial(c.material), c.level) << c.material;
}

TEST(Decorations, UnknownObjectsAndEmptyMeshesGetNothing) {
    const engine::Mesh apple = buildLevelMesh("Apple_abstract");
    // The two causes are tried apart: first an unknown name with a good mesh, then a known name
    // with a mesh that has no vertices.
    LevelDecorations unknown = buildLevelDecorations("Island_abstract", apple);
    EXPECT_TRUE(unknown.paint.empty());
    EXPECT_TRUE(unknown.pieces.empty());
    LevelDecorations empty = buildLevelDecorations("Apple_abstract", engine::Mesh{});
    EXPECT_TRUE(empty.paint.empty());
    EXPECT_TRUE(empty.pieces.empty());
}

// The paint finds the parts of the object: the can's lid is silver, its
// middle shows the label's red, the clock's back is its frame, the apple's
// stem is brown.
TEST(Decorations, PaintLandsOnTheNamedParts) {
    {
        const engine::Mesh can = buildLevelMesh("Cola_abstract");
        const LevelDecorations art = buildLevelDecorations("Cola_abstract", can);
        // The highest vertex lies on the lid. Alpha near 0 means the paint covers the material,
        // and the strong blue rules out the label's red.
        glm::vec4 lid = paintToward(can, art, {0, 1, 0});
        EXPECT_LT(lid.a, 0.05f);
        EXPECT_GT(lid.b, 0.7f);
        float shows = 0.0f;
        int count = 0;
        // Keeps vertices within 3 units of mid-height and more than 5.5 from the vertical axis,
        // which picks the outer wall and leaves out the ends.
        for (size_t i = 0; i < can.vertices.size(); ++i)
            if (std::abs(can.vertices[i].y) < 3.0f &&
                std::hypot(can.vertices[i].x, can.vertices[i].z) > 5.5f) {
                // Sums how much of the material shows, because the red is the material's own
                // colour and not paint. Taking the mean leaves room for painted lettering or
                // stripes on some vertices.
                shows += art.paint[i].a;
                ++count;
            }
        ASSERT_GT(count, 0);
        EXPECT_GT(shows / static_cast<float>(count), 0.5f) << "the label's red shows round the can's middle";
    }
    {
        const engine::Mesh clock = buildLevelMesh("Clock_abstract");
        const LevelDecorations art = buildLevelDecorations("Clock_abstract", clock);
        // The vertex farthest toward -Z is on the clock's back; covering paint with high red and
        // low green is the frame's colour.
        glm::vec4 back = paintToward(clock, art, {0, 0, -1});
        EXPECT_LT(back.a, 0.05f);
        EXPECT_GT(back.r, 0.6f);
        EXPECT_LT(back.g, 0.3f);
    }
    {
        const engine::Mesh apple = buildLevelMesh("Apple_abstract");
        const LevelDecorations art = buildLevelDecorations("Apple_abstract", apple);
        glm::vec4 stem = paintToward(apple, art, {0, 1, 0});
        EXPECT_LT(stem.a, 0.05f);
        EXPECT_LT(stem.r, 0.5f);
    }
}

TEST(DecorationKit, RaysAndNearestPointsFindTheSurface) {
    const engine::Mesh apple = buildLevelMesh("Apple_abstract");
    SurfaceProbe probe(apple);
    // A ray straight down the vertical axis must meet the very top of the apple, so the hit's
    // height equals the upper edge of the bounding box.
    SurfaceHit down = probe.cast({0.0f, 40.0f, 0.0f}, {0, -1, 0});
    ASSERT_TRUE(down.found);
    EXPECT_NEAR(down.point.y, probe.bounds().max.y, 0.02f);
    EXPECT_GT(down.normal.y, 0.5f);
    SurfaceHit side = probe.cast({40.0f, 0.0f, 0.0f}, {-1, 0, 0});
    ASSERT_TRUE(side.found);
    EXPECT_GT(side.normal.x, 0.8f);
    // Starts about 0.41 units from the side hit, mostly outward along its normal. Projecting back
    // onto the surface removes that outward part, so the result lies closer than 0.3 to the hit.
    SurfaceHit near = probe.nearest(side.point + glm::vec3(0.4f, 0.1f, 0.0f));
    ASSERT_TRUE(near.found);
    EXPECT_LT(glm::length(near.point - side.point), 0.3f);
    // This ray starts outside the box and heads away from it. The nearest search below also comes
    // back empty from so far off, so callers must check found before using the point.
    EXPECT_FALSE(probe.cast({40.0f, 40.0f, 40.0f}, {1, 0, 0}).found);
    EXPECT_FALSE(probe.nearest({40.0f, 40.0f, 40.0f}).found);
}
