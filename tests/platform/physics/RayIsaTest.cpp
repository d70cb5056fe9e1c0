// Mesh rays give the same bits with every instruction set Embree can run on
// this processor, and worlds are pinned to SSE2 unless told otherwise.
#if __has_include("content/meshes/LevelMeshes.h")

#include "content/meshes/LevelMeshes.h"
#include "platform/physics/CollisionWorld.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// The exact bits of every answer of a batch of worm-like rays: 5 units long,
// from just above the surface, mostly along it and a little into it.
std::string castBatch(const Mesh& mesh, const std::string& isa) {
    const std::string pinned = CollisionWorld::rayIsa();
    CollisionWorld::setRayIsa(isa);
    std::string bits;
    {
        CollisionWorld world;
        ColliderDesc d;
        d.shape = ColliderShape::triangleMesh(world.addMesh(mesh));
        d.scale = 1.7f; // levels are scaled: the rays go through the collider's local space
        world.createCollider(d);
        std::mt19937 rng(21);
        std::uniform_int_distribution<size_t> pick(0, mesh.triangleCount() - 1);
        std::normal_distribution<float> gauss;
        for (int i = 0; i < 4000; ++i) {
            const size_t t = pick(rng);
            const glm::vec3 a = mesh.vertices[mesh.indices[3 * t]] * 1.7f;
            const glm::vec3 b = mesh.vertices[mesh.indices[3 * t + 1]] * 1.7f;
            const glm::vec3 c = mesh.vertices[mesh.indices[3 * t + 2]] * 1.7f;
            const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
            const glm::vec3 r(gauss(rng), gauss(rng), gauss(rng));
            const glm::vec3 along = glm::normalize(r - n * glm::dot(r, n) + glm::vec3(1e-4f));
            const glm::vec3 origin = (a + b + c) / 3.0f + n * 0.2f;
            RayHit hit;
            const bool got = world.raycast(origin, glm::normalize(along - n * 0.3f), 5.0f, 1u, false, hit);
            const float values[] = {got ? 1.0f : 0.0f, hit.distance, hit.normal.x, hit.normal.y,
                                    hit.normal.z,      hit.point.x,  hit.point.y,  hit.point.z};
            bits.append(reinterpret_cast<const char*>(values), sizeof values);
        }
    }
    CollisionWorld::setRayIsa(pinned);
    return bits;
}

TEST(RayIsa, WorldsArePinnedToSse2WhichEveryX86ProcessorRuns) {
    EXPECT_EQ(CollisionWorld::rayIsa(), "sse2");
    const std::vector<std::string> offered = CollisionWorld::rayIsasOfThisProcessor();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "sse2");
}

TEST(RayIsa, EveryInstructionSetGivesTheSameHitsToTheBit) {
    const std::vector<std::string> offered = CollisionWorld::rayIsasOfThisProcessor();
    for (const std::string& level : {std::string("Clock_abstract"), std::string("Apple_abstract")}) {
        const Mesh mesh = buildLevelMesh(level);
        const std::string reference = castBatch(mesh, "sse2");
        int hits = 0;
        for (size_t i = 0; i < reference.size(); i += 8 * sizeof(float)) {
            float got = 0;
            std::memcpy(&got, reference.data() + i, sizeof got);
            hits += got > 0.5f;
        }
        EXPECT_GT(hits, 1000) << level << ": the batch reaches the surface";
        for (const std::string& isa : offered) {
            // Embree's own choice too (the widest instruction set here).
            EXPECT_TRUE(castBatch(mesh, isa) == reference) << level << " with " << isa;
        }
        EXPECT_TRUE(castBatch(mesh, "") == reference) << level << " with Embree's own choice";
    }
}

} // namespace
} // namespace engine

#endif
