// Rays against each of the ten level objects: a ray from outside toward any
// point of the surface hits the outside of the object first.
#if __has_include("content/meshes/LevelMeshes.h")

#include "content/meshes/LevelMeshes.h"
#include "platform/physics/CollisionWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <random>

namespace engine {
namespace {

class LevelMeshRays : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelMeshRays, RaysFromOutsideHitTheSurfaceWithOutwardNormals) {
    const Mesh mesh = buildLevelMesh(GetParam());
    ASSERT_GT(mesh.triangleCount(), 0u);
    CollisionWorld world;
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(world.addMesh(mesh));
    const ColliderId level = world.createCollider(d);
    ASSERT_TRUE(level.valid());
    const Aabb box = world.worldBounds(level);
    const glm::vec3 centre = (box.min + box.max) * 0.5f;
    const float reach = glm::length(box.max - box.min) * 2.0f;

    std::mt19937 rng(11);
    std::uniform_int_distribution<size_t> pickTriangle(0, mesh.triangleCount() - 1);
    std::normal_distribution<float> gauss;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        // Aim from a far point at the middle of a random triangle.
        const size_t t = pickTriangle(rng);
        const glm::vec3 target =
            (mesh.vertices[mesh.indices[3 * t]] + mesh.vertices[mesh.indices[3 * t + 1]] +
             mesh.vertices[mesh.indices[3 * t + 2]]) /
            3.0f;
        const glm::vec3 away = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng)));
        const glm::vec3 origin = centre + away * reach;
        const glm::vec3 dir = glm::normalize(target - origin);
        RayHit hit;
        ASSERT_TRUE(world.raycast(origin, dir, 2.0f * reach, 1u, false, hit)) << "ray " << i;
        ++hits;
        EXPECT_LE(hit.distance, glm::distance(origin, target) + 1e-3f * reach);
        EXPECT_NEAR(1.0f, glm::length(hit.normal), 1e-4f);
        EXPECT_LT(glm::dot(hit.normal, dir), 0.0f) << "ray " << i << " met the inside first";
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(hit.point, box.min - 1e-3f)) &&
                    glm::all(glm::lessThanEqual(hit.point, box.max + 1e-3f)));
    }
    EXPECT_EQ(300, hits);
}

TEST_P(LevelMeshRays, SurfaceRaysOfTheFoodPlacementHitAndScaleWithTheLevel) {
    // Rays from a sphere around the world origin toward random points of the
    // object's box, the way food and bots are placed.
    const Mesh mesh = buildLevelMesh(GetParam());
    CollisionWorld world;
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(world.addMesh(mesh));
    const ColliderId level = world.createCollider(d);
    std::mt19937 rng(5);
    std::normal_distribution<float> gauss;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float scale : {1.0f, 1.6f}) {
        world.setPose(level, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), scale);
        const Aabb box = world.worldBounds(level);
        const float radius = glm::length(box.max) * 2.0f;
        int hits = 0;
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 origin = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng))) * radius;
            const glm::vec3 target =
                box.min + (box.max - box.min) * glm::vec3(unit(rng), unit(rng), unit(rng));
            RayHit hit;
            if (world.raycast(origin, target - origin, radius, 1u, false, hit)) {
                ++hits;
                EXPECT_LT(glm::dot(hit.normal, glm::normalize(target - origin)), 0.0f);
            }
        }
        // The box is not filled by the object, but most rays still meet it.
        EXPECT_GT(hits, 50) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(EachLevel, LevelMeshRays, ::testing::ValuesIn(levelMeshNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
} // namespace engine

#endif
