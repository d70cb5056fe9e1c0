/*
 * Exercises the collision world through its public calls: shapes go in as descriptions and come
 * back as ids, and rays, capsule overlaps, bounds and trigger contacts are then checked against
 * distances worked out by hand. Tests with the level fixture share a mesh sphere of radius 10 on
 * layer 0 whose facets sag slightly inward, hence their looser tolerances. Queries see a change at
 * once, while contacts are found only by step(), which reports what began or ended since the step
 * before. Two tests compare a world that may reuse a ray's answer with a twin that cannot.
 */
#include "platform/physics/CollisionWorld.h"

#include "platform/geometry/Mesh.h"
#include "platform/physics/Icosphere.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <utility>

namespace engine {
namespace {

// All 32 bits set, so a query with this mask accepts every layer from 0 to 31.
constexpr uint32_t kAllLayers = 0xffffffffu;
// Mask for one layer; masks are combined with |, so bit(9) | bit(10) is 0x600. The layer must stay
// below 32, because shifting a 32-bit value by 32 or more is undefined. The unsigned 1u keeps
// bit(31) well defined.
constexpr uint32_t bit(uint32_t layer) {
    return 1u << layer;
}

// The glm constructor takes w first, so this is the unit quaternion that turns nothing.
const glm::quat kIdentity(1, 0, 0, 0);

// Compares component by component with EXPECT rather than ASSERT, so one call can report all three
// wrong components and the test goes on. eps is an absolute tolerance for each axis, not for the
// distance between the points.
void expectVec(const glm::vec3& expected, const glm::vec3& actual, float eps = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

// Fields not set here keep the defaults of ColliderDesc. The description is returned by value, so
// a test can still add user data or the query-only flag before handing it to createCollider.
ColliderDesc sphereAt(const glm::vec3& position, float radius, uint32_t layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape = ColliderShape::sphere(radius);
    d.position = position;
    d.layer = layer;
    d.trigger = trigger;
    return d;
}

// A 20-times-4^3 triangle icosphere of radius 10 around the origin on layer 0,
// as the level object.
class LevelWorld : public ::testing::Test {
protected:
    // The mesh has to be added first, since the shape refers to it by id. A failed ASSERT in SetUp
    // makes the framework skip the test body, so no test runs without its level. The level is the
    // first collider created and so has a lower index than those a test adds, which decides its
    // place in contacts and in sorted overlap results.
    void SetUp() override {
        mesh = world.addMesh(buildIcosphere(3, kRadius));
        ASSERT_TRUE(mesh.valid());
        ColliderDesc d;
        d.shape = ColliderShape::triangleMesh(mesh);
        d.userData = &levelTag;
        level = world.createCollider(d);
        ASSERT_TRUE(level.valid());
    }

    // Distance of the mesh's vertices from the centre. Points inside a facet lie a little closer,
    // so tests on mesh hits allow about 0.05 instead of comparing exactly.
    static constexpr float kRadius = 10.0f;
    CollisionWorld world;
    MeshId mesh;
    ColliderId level;
    // Only the address matters: it is the level's user data, by which a hit can be recognised
    // without knowing the id.
    int levelTag = 0;
};

// ---- the stand-in level mesh ----

TEST(Icosphere, IsClosedAndWoundOutward) {
    // Each subdivision splits a triangle into four, so three of them turn the 20 faces of an
    // icosahedron into 20 * 64 = 1280.
    const Mesh m = buildIcosphere(3, 10.0f);
    ASSERT_EQ(20u * 64u, m.triangleCount());
    // Counts directed edges: (a, b) and (b, a) are separate keys. In a closed surface with
    // consistent winding two neighbouring triangles run along their shared edge in opposite
    // directions, so each key must occur once and its reverse must exist.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const uint32_t i[3] = {m.indices[3 * t], m.indices[3 * t + 1], m.indices[3 * t + 2]};
        const glm::vec3 a = m.vertices[i[0]], b = m.vertices[i[1]], c = m.vertices[i[2]];
        // The cross product is the face normal given by the winding, and a + b + c points from the
        // origin towards the triangle's centre. A positive dot product therefore means the face
        // looks outward; a triangle without area gives 0 and fails too.
        ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << t;
        for (int e = 0; e < 3; ++e) {
            // The remainder closes the loop: the edges are 0 to 1, 1 to 2 and 2 back to 0.
            ++edges[{i[e], i[(e + 1) % 3]}];
        }
    }
    for (const auto& [edge, count] : edges) {
        ASSERT_EQ(1, count);
        ASSERT_EQ(1u, edges.count({edge.second, edge.first})) << "open edge";
    }
    for (const glm::vec3& v : m.vertices) {
        ASSERT_NEAR(10.0f, glm::length(v), 1e-4f);
    }
}

// ---- rays against the level mesh ----

TEST_F(LevelWorld, RaysFromOutsideHitTheSurfaceWithOutwardNormals) {
    // The fixed seed makes a failure repeatable. Normalising three independent normal values
    // spreads the directions evenly over the sphere, without the crowding towards the corners that
    // uniform values in a cube would give.
    std::mt19937 rng(7);
    std::normal_distribution<float> gauss;
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 dir = glm::normalize(glm::vec3(gauss(rng), gauss(rng), gauss(rng)));
        // The ray starts 25 from the centre and points back at it, so it meets the surface after
        // about 15, well within the reach of 50.
        const glm::vec3 origin = dir * 25.0f;
        RayHit hit;
        ASSERT_TRUE(world.raycast(origin, -dir, 50.0f, bit(0), false, hit)) << i;
        EXPECT_EQ(level, hit.collider);
        EXPECT_EQ(&levelTag, hit.userData);
        // The flat faces lie a little inside the sphere through the vertices.
        EXPECT_NEAR(glm::length(hit.point), kRadius, 0.05f);
        EXPECT_NEAR(hit.distance, glm::distance(origin, hit.point), 1e-3f);
        EXPECT_NEAR(1.0f, glm::length(hit.normal), 1e-4f);
        // A facet's normal deviates a little from the radial direction; 0.99 allows an angle of
        // about 8 degrees and still rules out a normal that points inward.
        EXPECT_GT(glm::dot(hit.normal, glm::normalize(hit.point)), 0.99f);
    }
}

// The reach and the reported distance are in world units whatever the length of the direction:
// (0,0,-7) from z = 20 still reports 10, not 10/7. A direction of zero length and a reach of zero
// or less count as a miss, while an infinite reach is accepted.
TEST_F(LevelWorld, RayLimitsAndDirections) {
    struct Case {
        const char* name;
        glm::vec3 origin;
        glm::vec3 direction;
        float maxDistance;
        bool hits;
        // Ignored for the cases that miss, where it is just 0.
        float distance; // when it hits
    } cases[] = {
        {"unnormalised direction", {0, 0, 20}, {0, 0, -7}, 50, true, 10},
        {"just long enough", {0, 0, 20}, {0, 0, -1}, 10.05f, true, 10},
        {"too short", {0, 0, 20}, {0, 0, -1}, 9.9f, false, 0},
        {"pointing away", {0, 0, 20}, {0, 0, 1}, 50, false, 0},
        {"zero direction", {0, 0, 20}, {0, 0, 0}, 50, false, 0},
        {"zero length", {0, 0, 20}, {0, 0, -1}, 0, false, 0},
        {"negative length", {0, 0, 20}, {0, 0, -1}, -5, false, 0},
        {"endless", {0, 0, 20}, {0, 0, -1}, std::numeric_limits<float>::infinity(), true, 10},
        // A worm's ray along the surface leaves the curved surface behind.
        {"tangent above the surface", {0, 0, 10.2f}, {1, 0, 0}, 5, false, 0},
        {"down from just above the surface", {0, 0, 10.2f}, {0.3f, 0, -1}, 5, true, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        ASSERT_EQ(c.hits, world.raycast(c.origin, c.direction, c.maxDistance, kAllLayers, false, hit));
        if (c.hits) {
            // In the slanted case the ray is sqrt(1.09) = 1.044 times as long as its drop, so
            // falling 0.2 takes about 0.209, which this tolerance covers along with the sag of the
            // facets.
            EXPECT_NEAR(c.distance, hit.distance, 0.05f);
        }
    }
}

// The mesh is hit from both sides, and the normal follows the triangle's winding instead of
// turning towards the ray: a ray going up from the centre gets a normal that also points up.
// Primitives differ, as a ray that starts inside one passes through it.
TEST_F(LevelWorld, MeshIsHitFromInsideWithItsOutwardNormal) {
    RayHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 1, 0}, 50, bit(0), false, hit));
    EXPECT_NEAR(kRadius, hit.distance, 0.05f);
    EXPECT_GT(hit.normal.y, 0.99f);
}

TEST_F(LevelWorld, ScalingTheMeshAtRunTimeScalesItsHits) {
    const struct {
        float scale;
        glm::vec3 position;
    } poses[] = {{1.0f, {0, 0, 0}}, {2.0f, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {1.5f, {3, 0, 0}}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.scale);
        // The scale is absolute and replaces the one from the pose before. With 1.5 at (3,0,0) the
        // top lies at y = 15, so the ray from y = 40 travels 25. The turn hardly matters for a
        // near-sphere, but it would show bounds made by turning the mesh's box, whose corners
        // reach well past the radius.
        world.setPose(level, pose.position, glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))),
                      pose.scale);
        RayHit hit;
        const glm::vec3 origin = pose.position + glm::vec3(0, 40, 0);
        ASSERT_TRUE(world.raycast(origin, {0, -1, 0}, 100, bit(0), false, hit));
        EXPECT_NEAR(40.0f - kRadius * pose.scale, hit.distance, 0.05f * pose.scale);
        EXPECT_GT(hit.normal.y, 0.99f);
        const Aabb box = world.worldBounds(level);
        // The bounds must fit the turned mesh closely, and the allowed error grows with the scale
        // because the sag of the facets does.
        EXPECT_NEAR(kRadius * pose.scale, box.max.y - pose.position.y, 0.05f * pose.scale);
        EXPECT_NEAR(-kRadius * pose.scale, box.min.x - pose.position.x, 0.05f * pose.scale);
    }
}

TEST_F(LevelWorld, DisabledAndRemovedCollidersAreNotHit) {
    RayHit hit;
    world.setEnabled(level, false);
    EXPECT_FALSE(world.isEnabled(level));
    // Triggers and all layers are accepted here, so nothing but the disabled state can explain the
    // miss. The id stays valid throughout, unlike after remove.
    EXPECT_FALSE(world.raycast({0, 0, 20}, {0, 0, -1}, 50, kAllLayers, true, hit));
    world.setEnabled(level, true);
    EXPECT_TRUE(world.raycast({0, 0, 20}, {0, 0, -1}, 50, kAllLayers, true, hit));

    // The ball's near side is at z = 16, a distance of 4 against the level's 10, so it hides the
    // level until it is removed.
    const ColliderId ball = world.createCollider(sphereAt({0, 0, 15}, 1));
    ASSERT_TRUE(world.raycast({0, 0, 20}, {0, 0, -1}, 50, kAllLayers, true, hit));
    EXPECT_EQ(ball, hit.collider);
    world.remove(ball);
    EXPECT_FALSE(world.isValid(ball));
    ASSERT_TRUE(world.raycast({0, 0, 20}, {0, 0, -1}, 50, kAllLayers, true, hit));
    EXPECT_EQ(level, hit.collider);
}

// ---- filtering ----

TEST_F(LevelWorld, LayerMasksAndTriggersFilterRays) {
    // On the ray from (0,0,20) down the z axis: a trigger on layer 10 at
    // z = 16, a solid tail segment on layer 9 at z = 13, the level at z = 10.
    int triggerTag = 0, segmentTag = 0;
    ColliderDesc power = sphereAt({0, 0, 16}, 0.5f, 10, true);
    power.userData = &triggerTag;
    ColliderDesc segment = sphereAt({0, 0, 13}, 0.5f, 9);
    segment.userData = &segmentTag;
    // The returned ids are not kept: the cases tell the colliders apart by their user data.
    world.createCollider(power);
    world.createCollider(segment);

    const struct {
        const char* name;
        uint32_t mask;
        bool hitTriggers;
        const void* expected; // nullptr: nothing hit
    } cases[] = {
        {"everything, triggers too", kAllLayers, true, &triggerTag},
        {"everything, triggers skipped", kAllLayers, false, &segmentTag},
        {"trigger layer only, triggers skipped", bit(10), false, nullptr},
        {"trigger layer only", bit(10), true, &triggerTag},
        {"tail layer only", bit(9), true, &segmentTag},
        {"level only", bit(0), true, &levelTag},
        {"level and power-ups, triggers skipped", bit(0) | bit(10), false, &levelTag},
        {"unused layers", bit(3) | bit(31), true, nullptr},
        {"empty mask", 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RayHit hit;
        const bool hitSomething = world.raycast({0, 0, 20}, {0, 0, -1}, 50, c.mask, c.hitTriggers, hit);
        // The expected pointer also says whether there is a hit at all. This works because all
        // three colliders on the ray carry a tag that is not null.
        ASSERT_EQ(c.expected != nullptr, hitSomething);
        if (hitSomething) {
            EXPECT_EQ(c.expected, hit.userData);
        }
    }
}

TEST_F(LevelWorld, FirstHitAmongMeshAndPrimitivesIsTheNearerOne) {
    // Primitives in front of the surface, straddling it and below it (inside
    // the level), hit by rays from above.
    const struct {
        const char* name;
        ColliderShape shape;
        glm::vec3 position;
        bool primitiveFirst;
        // The top of the primitive is at its z plus 0.5 or, for the box, plus 1. Sunk to z = 9.8
        // the sphere still rises to 10.3, in front of the surface at 10, so the distance is 20 -
        // 10.3 = 9.7. The capsule's axis runs along y, across the ray, so its radius counts here
        // and not its height.
        float distance;
    } cases[] = {
        {"sphere above the surface", ColliderShape::sphere(0.5f), {0, 0, 12}, true, 20 - 12.5f},
        {"sphere resting on the surface", ColliderShape::sphere(0.5f), {0, 0, 10.5f}, true, 9},
        {"sphere sunk into the surface", ColliderShape::sphere(0.5f), {0, 0, 9.8f}, true, 9.7f},
        {"sphere inside the level", ColliderShape::sphere(0.5f), {0, 0, 8}, false, 10},
        {"box above the surface", ColliderShape::box({1, 1, 1}), {0, 0, 13}, true, 6},
        {"capsule lying on the surface", ColliderShape::capsule(0.5f, 3), {0, 0, 10.5f}, true, 9},
        {"capsule inside the level", ColliderShape::capsule(0.5f, 3), {0, 0, 5}, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColliderDesc d;
        d.shape = c.shape;
        d.position = c.position;
        d.layer = 11;
        const ColliderId prim = world.createCollider(d);
        RayHit hit;
        ASSERT_TRUE(world.raycast({0, 0, 20}, {0, 0, -1}, 50, bit(0) | bit(11), false, hit));
        EXPECT_EQ(c.primitiveFirst ? prim : level, hit.collider);
        EXPECT_NEAR(c.distance, hit.distance, 0.05f);
        EXPECT_GT(hit.normal.z, 0.99f);
        // Leaves just the level for the next case; otherwise an earlier primitive could be the
        // nearest hit.
        world.remove(prim);
    }
}

// The sphere's top is at y = 21, so a ray down from y = 24 needs a reach of 3: 2.9 falls short and
// 3.1 is enough. The first ray points away from the sphere. The mask leaves out the level.
TEST_F(LevelWorld, PrimitivesBeyondTheRayEndAreNotHit) {
    world.createCollider(sphereAt({0, 20, 0}, 1, 12));
    RayHit hit;
    EXPECT_FALSE(world.raycast({0, 24, 0}, {0, 1, 0}, 5, bit(12), false, hit));
    EXPECT_FALSE(world.raycast({0, 24, 0}, {0, -1, 0}, 2.9f, bit(12), false, hit));
    EXPECT_TRUE(world.raycast({0, 24, 0}, {0, -1, 0}, 3.1f, bit(12), false, hit));
    EXPECT_NEAR(3.0f, hit.distance, 1e-4f);
}

TEST(CollisionWorldRays, ManyPrimitivesGiveTheNearestHit) {
    CollisionWorld world;
    // A row of spheres along x; the ray runs down the row from the right.
    std::vector<ColliderId> row;
    // The radius of 0.3 at a spacing of 1 keeps the spheres apart, and the layers repeat 9 to 13,
    // so each layer holds every fifth sphere.
    for (int i = 0; i < 50; ++i) {
        row.push_back(world.createCollider(sphereAt({float(i), 0, 0}, 0.3f, uint32_t(9 + i % 5))));
    }
    RayHit hit;
    ASSERT_TRUE(world.raycast({100, 0, 0}, {-1, 0, 0}, 200, kAllLayers, false, hit));
    EXPECT_EQ(row[49], hit.collider);
    // The ray meets the right side of the last sphere, at x = 49 + 0.3.
    EXPECT_NEAR(100 - 49.3f, hit.distance, 1e-3f);
    // Only layer 9 (i % 5 == 0): the nearest is i = 45.
    ASSERT_TRUE(world.raycast({100, 0, 0}, {-1, 0, 0}, 200, bit(9), false, hit));
    EXPECT_EQ(row[45], hit.collider);
    // Moved colliders are found where they are now.
    world.setPose(row[45], {0, 5, 0}, kIdentity);
    ASSERT_TRUE(world.raycast({100, 0, 0}, {-1, 0, 0}, 200, bit(9), false, hit));
    EXPECT_EQ(row[40], hit.collider);
    // row[0] also lies under this ray on layer 9, but the moved sphere's top at y = 5.3 is nearer:
    // 20 - 5.3 = 14.7.
    ASSERT_TRUE(world.raycast({0, 20, 0}, {0, -1, 0}, 200, bit(9), false, hit));
    EXPECT_EQ(row[45], hit.collider);
    EXPECT_NEAR(14.7f, hit.distance, 1e-3f);
}

TEST(CollisionWorldRays, PrimitiveScaleFactorScalesTheShape) {
    CollisionWorld world;
    const struct {
        const char* name;
        ColliderShape shape;
        // The capsule's second argument is its full height from tip to tip, so 3 gives 1.5. The
        // box takes half extents, so its y of 2 is already the distance from centre to face.
        float surfaceAtScaleOne; // distance of the top face from the centre
    } cases[] = {
        {"sphere", ColliderShape::sphere(0.5f), 0.5f},
        {"capsule", ColliderShape::capsule(0.5f, 3.0f), 1.5f},
        {"box", ColliderShape::box({1, 2, 3}), 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColliderDesc d;
        d.shape = c.shape;
        const ColliderId id = world.createCollider(d);
        // Each scale applies to the original shape, not to the last scaled one: after 2, a scale
        // of 0.25 puts the sphere's top at 0.125, not 0.25. The normal must keep length 1 at each
        // scale.
        for (float scale : {1.0f, 2.0f, 0.25f}) {
            world.setPose(id, {0, 0, 0}, kIdentity, scale);
            RayHit hit;
            ASSERT_TRUE(world.raycast({0, 20, 0}, {0, -1, 0}, 50, kAllLayers, false, hit));
            EXPECT_NEAR(20 - c.surfaceAtScaleOne * scale, hit.distance, 1e-4f);
            expectVec({0, 1, 0}, hit.normal);
        }
        world.remove(id);
    }
}

TEST(CollisionWorldRays, RaysStartingInsideAPrimitiveIgnoreIt) {
    CollisionWorld world;
    const ColliderId head = world.createCollider(sphereAt({0, 0, 0}, 0.5f, 11));
    const ColliderId tail = world.createCollider(sphereAt({0, 0, 3}, 0.5f, 11));
    RayHit hit;
    ASSERT_TRUE(world.raycast({0, 0, 0}, {0, 0, 1}, 5, bit(11), false, hit));
    EXPECT_EQ(tail, hit.collider);
    EXPECT_NEAR(2.5f, hit.distance, 1e-4f);
    EXPECT_NE(head, hit.collider);
}

// A worm asks several questions along one ray in a step; the world answers
// the later ones from the first when it can. Every answer must be the one a
// world that never remembers gives: here a twin world is asked the same, with
// a ray elsewhere (on primitive layers only, so that it is the one remembered)
// before each question, so that the twin always casts afresh.
TEST(CollisionWorldRays, QuestionsAlongOneRayAnswerAsFreshRaysWould) {
    // Both worlds receive the same colliders and changes in the same order, so equal indices mean
    // the same shape in each.
    CollisionWorld remembering, fresh;
    CollisionWorld* both[] = {&remembering, &fresh};
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto pick = [&](int n) { return int(random() % uint32_t(n)); };

    // A level sphere on layer 0 that the rays pass through, and shapes on layers 9..12
    // scattered around the line x = 0, y = 0 that the rays run down.
    std::vector<int> tags(64);
    std::vector<ColliderId> ids[2];
    // A mesh id counts only in the world that issued it, so each world gets its own copy of the
    // mesh.
    const MeshId mesh[2] = {remembering.addMesh(buildIcosphere(2, 3.0f)),
                            fresh.addMesh(buildIcosphere(2, 3.0f))};
    for (int w = 0; w < 2; ++w) {
        ColliderDesc level;
        level.shape = ColliderShape::triangleMesh(mesh[w]);
        // The centre lies 2.5 below the z axis with a radius of 3, so a ray along the axis cuts
        // through the upper part, from about z = 10.3 to 13.7. Shapes in front of it and behind it
        // can both matter.
        level.position = {0, -2.5f, 12};
        ids[w].push_back(both[w]->createCollider(level));
    }
    // Starts at 1 because the level holds place 0 in both id lists. The random values are drawn
    // once per shape, before the loop over the worlds, so the twins stay equal.
    for (int i = 1; i < 40; ++i) {
        ColliderDesc d;
        const int kind = pick(3);
        d.shape = kind == 0 ? ColliderShape::sphere(uniform(0.2f, 0.8f))
                  : kind == 1
                      ? ColliderShape::capsule(uniform(0.2f, 0.5f), uniform(1.0f, 2.0f))
                      : ColliderShape::box({uniform(0.2f, 0.6f), uniform(0.2f, 0.6f), uniform(0.2f, 0.6f)});
        d.position = {uniform(-1, 1), uniform(-1, 1), uniform(0, 20)};
        d.layer = uint32_t(9 + pick(4));
        d.trigger = pick(4) == 0;
        d.userData = &tags[size_t(i)];
        for (int w = 0; w < 2; ++w)
            ids[w].push_back(both[w]->createCollider(d));
    }

    const glm::vec3 origins[] = {{0, 0, -1}, {0.3f, -0.2f, -1}};
    const glm::vec3 directions[] = {{0, 0, 1}, {0.02f, 0.01f, 1}};
    // The masks overlap without being equal, so a question can follow one with a wider, a narrower
    // or a disjoint mask. An earlier answer may stand for a later question in some of these
    // sequences and not in others.
    const uint32_t masks[] = {bit(9) | bit(10) | bit(11) | bit(12),
                              bit(9) | bit(10),
                              bit(10),
                              bit(12),
                              bit(0) | bit(9),
                              kAllLayers};
    // The same holds for the reach: a hit at 6 answers a question with reach 8 but must not appear
    // for one with reach 5, and a miss within 5 says nothing about 8.
    const float reaches[] = {3, 5, 8, 12, 25};
    // The shape the last answer named is the one most likely to matter.
    size_t lastHit = 1;
    // Applies one random change to the same shape in both worlds. Half of the time it picks the
    // shape hit last, as a change to that one is the likeliest to make a remembered answer wrong;
    // otherwise any of 1 to 39. The level at 0 is never changed.
    auto change = [&]() {
        const size_t i = pick(2) == 0 ? lastHit : size_t(1 + pick(39));
        const int what = pick(6);
        // All values are drawn before the loop, even those the chosen change does not use. Drawing
        // inside it would give the two worlds different changes.
        const glm::vec3 to{uniform(-1, 1), uniform(-1, 1), uniform(0, 20)};
        const uint32_t layer = uint32_t(9 + pick(4));
        const bool flag = pick(2) == 0;
        for (int w = 0; w < 2; ++w) {
            CollisionWorld& world = *both[w];
            const ColliderId id = ids[w][i];
            switch (what) {
            case 0:
                world.setPose(id, to, kIdentity);
                break;
            case 1:
                world.setEnabled(id, flag);
                break;
            case 2:
                world.setLayer(id, layer);
                break;
            case 3:
                world.setTrigger(id, flag);
                break;
            case 4:
                // Moves nothing, so the hit stays the same in distance and point, but the answer
                // must carry the new pointer.
                world.setUserData(id, flag ? &tags[0] : &tags[i]);
                break;
            case 5:
                world.setShape(id, ColliderShape::sphere(flag ? 0.3f : 0.7f));
                break;
            }
        }
    };
    int hits = 0, misses = 0;
    // Bursts of questions along one ray, as a worm asks them in a step, with
    // the world changing between bursts and now and then inside one.
    for (int burst = 0; burst < 2000; ++burst) {
        change();
        // The line and the trigger setting hold for the whole burst, while the mask and the reach
        // vary from question to question.
        const int line = pick(2);
        const bool triggers = pick(2) == 0;
        for (int q = 0; q < 4; ++q) {
            if (pick(3) == 0)
                change();
            const uint32_t mask = masks[pick(6)];
            const float reach = reaches[pick(5)];
            RayHit a, b, elsewhere;
            // The shapes lie near the z axis, far from this ray, so it comes back empty; its
            // result is not looked at.
            fresh.raycast({50, 50, 50}, {1, 0, 0}, 1, bit(9), true, elsewhere);
            const bool foundA =
                remembering.raycast(origins[line], directions[line], reach, mask, triggers, a);
            const bool foundB = fresh.raycast(origins[line], directions[line], reach, mask, triggers, b);
            SCOPED_TRACE("burst " + std::to_string(burst) + ", question " + std::to_string(q));
            ASSERT_EQ(foundB, foundA);
            if (!foundA) {
                ++misses;
                // A miss has no hit data to compare; that both worlds missed was checked above.
                continue;
            }
            ++hits;
            // The index is used as a place in the id lists. That holds because colliders are
            // created in order and none is removed in this test. The level is left out since
            // changes do not apply to it.
            if (a.collider.index > 0)
                lastHit = a.collider.index;
            EXPECT_EQ(b.collider.index, a.collider.index);
            EXPECT_EQ(b.userData, a.userData);
            // Exact equality, with no tolerance: a reused answer must carry the very values a
            // fresh cast computes, down to the last bit.
            EXPECT_EQ(b.distance, a.distance);
            EXPECT_EQ(b.point, a.point);
            EXPECT_EQ(b.normal, a.normal);
        }
    }
    // Both kinds of answer were asked for often.
    EXPECT_GT(hits, 500);
    EXPECT_GT(misses, 500);
}

// The same question asked again after any change a ray could see is
// answered afresh, not from the answer before the change.
TEST(CollisionWorldRays, AQuestionAskedAgainAfterAChangeSeesTheChange) {
    int tagA = 0, tagB = 0;
    const struct {
        const char* name;
        // Takes the world as an argument because it runs once on each of the two, with that
        // world's own ids.
        std::function<void(CollisionWorld&, ColliderId near, ColliderId far)> change;
    } cases[] = {
        {"moved away",
         [](CollisionWorld& w, ColliderId n, ColliderId) {
             w.setPose(n, {5, 0, 2}, kIdentity);
         }},
        {"moved nearer",
         [](CollisionWorld& w, ColliderId, ColliderId f) {
             // Brings the far sphere's front to 0.5, ahead of the near one's at about 1.54, so the
             // remembered hit is still a hit but no longer the nearest.
             w.setPose(f, {0, 0, 1}, kIdentity);
         }},
        {"disabled", [](CollisionWorld& w, ColliderId n, ColliderId) { w.setEnabled(n, false); }},
        {"removed", [](CollisionWorld& w, ColliderId n, ColliderId) { w.remove(n); }},
        {"relayered", [](CollisionWorld& w, ColliderId n, ColliderId) { w.setLayer(n, 13); }},
        {"made a trigger", [](CollisionWorld& w, ColliderId n, ColliderId) { w.setTrigger(n, true); }},
        {"reshaped",
         [](CollisionWorld& w, ColliderId n, ColliderId) { w.setShape(n, ColliderShape::sphere(0.1f)); }},
        {"given other user data",
         [&](CollisionWorld& w, ColliderId n, ColliderId) { w.setUserData(n, &tagB); }},
        {"a new one in front",
         [](CollisionWorld& w, ColliderId, ColliderId) {
             // No existing collider changes here, yet the answer must: the new sphere's front is
             // at 0.7. Adding a collider has to count as a change as well.
             w.createCollider(sphereAt({0, 0, 1}, 0.3f, 9));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first world is asked before the change, so the second has no earlier answer to
        // fall back on and gives the reference.
        CollisionWorld asked, unasked;
        ColliderId near[2], far[2];
        CollisionWorld* both[] = {&asked, &unasked};
        for (int w = 0; w < 2; ++w) {
            // The centre lies 0.2 beside the ray. A radius of 0.5 is hit, but after reshaping to
            // 0.1 the ray passes by and reaches the far sphere at 5.5.
            ColliderDesc d = sphereAt({0.2f, 0, 2}, 0.5f, 9);
            d.userData = &tagA;
            near[w] = both[w]->createCollider(d);
            far[w] = both[w]->createCollider(sphereAt({0, 0, 6}, 0.5f, 10));
        }
        RayHit before, after, expected;
        ASSERT_TRUE(asked.raycast({0, 0, 0}, {0, 0, 1}, 10, bit(9) | bit(10), false, before));
        EXPECT_EQ(near[0], before.collider);
        c.change(asked, near[0], far[0]);
        c.change(unasked, near[1], far[1]);
        const bool found = asked.raycast({0, 0, 0}, {0, 0, 1}, 10, bit(9) | bit(10), false, after);
        // The call on the left also fills in expected, which the comparisons below need.
        ASSERT_EQ(unasked.raycast({0, 0, 0}, {0, 0, 1}, 10, bit(9) | bit(10), false, expected), found);
        if (found) {
            EXPECT_EQ(expected.collider.index, after.collider.index);
            EXPECT_EQ(expected.userData, after.userData);
            EXPECT_EQ(expected.distance, after.distance);
        }
    }
}

// "Nothing near" must never hide a hit: wherever any ray within reach hits
// something, the place may be hit; and places with nothing near are found.
TEST(CollisionWorldRays, APlaceWithNothingNearHasNoRayThatHits) {
    CollisionWorld world;
    std::mt19937 random(3);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<ColliderId> ids;
    for (int i = 0; i < 60; ++i) {
        ColliderDesc d;
        const int kind = int(random() % 3u);
        d.shape = kind == 0 ? ColliderShape::sphere(uniform(0.1f, 0.6f))
                  : kind == 1
                      ? ColliderShape::capsule(uniform(0.1f, 0.4f), uniform(0.5f, 2.0f))
                      : ColliderShape::box({uniform(0.1f, 0.5f), uniform(0.1f, 0.5f), uniform(0.1f, 0.5f)});
        d.position = {uniform(-20, 20), uniform(-20, 20), uniform(-20, 20)};
        // Four random components give a rotation only once they are scaled to length 1.
        d.rotation =
            glm::normalize(glm::quat(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)));
        d.layer = uint32_t(9 + random() % 4u);
        d.trigger = random() % 4u == 0;
        ids.push_back(world.createCollider(d));
    }
    // Disables every seventh collider, so the answers must also take the disabled ones into
    // account.
    for (size_t i = 0; i < ids.size(); i += 7)
        world.setEnabled(ids[i], false);
    const uint32_t masks[] = {bit(9) | bit(10) | bit(11) | bit(12), bit(10), bit(12) | bit(3)};
    int clear = 0, near = 0;
    for (int q = 0; q < 400; ++q) {
        const glm::vec3 origin{uniform(-22, 22), uniform(-22, 22), uniform(-22, 22)};
        const float reach = uniform(0.5f, 6.0f);
        const uint32_t mask = masks[q % 3];
        const bool triggers = q % 2 == 0;
        bool anyHit = false;
        // Rays in random directions can prove that something is within reach, but not that nothing
        // is, since a small shape may lie between them. One hit is enough, so the loop stops
        // there.
        for (int r = 0; r < 64 && !anyHit; ++r) {
            const glm::vec3 dir{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
            RayHit hit;
            anyHit = world.raycast(origin, dir, reach, mask, triggers, hit);
        }
        const bool mayHit = world.mayHitWithin(origin, reach, mask, triggers);
        // Checks one direction only. mayHitWithin may say yes although all 64 rays missed, since
        // it answers whether a hit is possible; saying no although a ray hits would be wrong.
        if (anyHit) {
            ASSERT_TRUE(mayHit) << "question " << q;
        }
        (mayHit ? near : clear) += 1;
    }
    // An answer that is always yes would pass the check above but be useless, so a fair number of
    // places must be found clear.
    EXPECT_GT(clear, 50);
    EXPECT_GT(near, 50);

    // A sphere right beside the place: near on its layer only, and a trigger
    // only to questions that take triggers; a disabled one is not there.
    const ColliderId beside = world.createCollider(sphereAt({100, 0, 1}, 0.5f, 9));
    EXPECT_TRUE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(9), false));
    EXPECT_FALSE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(10), false));
    EXPECT_FALSE(world.mayHitWithin({100, 0, 0}, 0.2f, bit(9), false));
    world.setTrigger(beside, true);
    EXPECT_FALSE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(9), false));
    EXPECT_TRUE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(9), true));
    world.setEnabled(beside, false);
    EXPECT_FALSE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(9), true));
    // A mesh on the mask's layers is never ruled out, nor a place that is not a number.
    world.createCollider([&] {
        ColliderDesc d;
        d.shape = ColliderShape::triangleMesh(world.addMesh(buildIcosphere(1, 1.0f)));
        d.position = {-100, 0, 0};
        d.layer = 3;
        return d;
    }());
    // The mesh is 200 away, far beyond the reach of 1, and the answer is still yes: for meshes
    // only the filter counts, not the distance. On layer 10 nothing is near, so the mesh does not
    // spoil answers for other masks.
    EXPECT_TRUE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(3), false));
    EXPECT_FALSE(world.mayHitWithin({100, 0, 0}, 1.0f, bit(10), false));
    // Comparisons with NaN are false, so a distance test could wrongly rule everything out; the
    // answer here has to be the cautious one.
    EXPECT_TRUE(world.mayHitWithin({std::nanf(""), 0, 0}, 1.0f, bit(10), false));
}

// ---- trigger contacts ----

class TriggerContacts : public ::testing::Test {
protected:
    // Counts of begun and ended contacts between a and b in this step.
    std::pair<int, int> stepBetween(ColliderId a, ColliderId b) {
        // Advances the world by one step, so each call uses up that step's events. The pair may be
        // given in either order.
        int began = 0, ended = 0;
        for (const TriggerContact& c : world.step()) {
            // Holds for every contact of the step, not just the pair asked for: the lower index
            // comes first, so a pair is reported in one form only.
            EXPECT_LT(c.a.index, c.b.index);
            if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) {
                (c.began ? began : ended)++;
            }
        }
        return {began, ended};
    }

    CollisionWorld world;
};

TEST_F(TriggerContacts, BeginFiresOncePerStartOfAnOverlap) {
    int mouthTag = 0, foodTag = 0;
    ColliderDesc mouth = sphereAt({0, 0, 0}, 0.5f, 20, true);
    mouth.userData = &mouthTag;
    ColliderDesc food = sphereAt({5, 0, 0}, 0.3f, 21, true);
    food.userData = &foodTag;
    const ColliderId m = world.createCollider(mouth);
    const ColliderId f = world.createCollider(food);

    EXPECT_EQ(std::make_pair(0, 0), stepBetween(m, f));
    // The centres are now 0.5 apart and the radii add up to 0.8, so the spheres overlap.
    world.setPose(m, {4.5f, 0, 0}, kIdentity);
    const std::vector<TriggerContact>& events = world.step();
    ASSERT_EQ(1u, events.size());
    EXPECT_TRUE(events[0].began);
    // The mouth was created first and has the lower index, so it is side a, and its user data must
    // be on that side as well.
    EXPECT_EQ(m, events[0].a);
    EXPECT_EQ(f, events[0].b);
    EXPECT_EQ(&mouthTag, events[0].userDataA);
    EXPECT_EQ(&foodTag, events[0].userDataB);
    // step() returns the list that contacts() gives access to, not a copy, so the reference shows
    // new content after the next step. The checks on events therefore come before any further
    // step.
    EXPECT_EQ(&events, &world.contacts());

    // While the overlap lasts, moving or not, nothing more.
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(m, f));
    world.setPose(m, {4.6f, 0.1f, 0}, kIdentity);
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(m, f));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(m, f));

    // Apart: the contact ends; together again: a new one begins.
    world.setPose(m, {0, 0, 0}, kIdentity);
    EXPECT_EQ(std::make_pair(0, 1), stepBetween(m, f));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(m, f));
    // This time the other collider moves; a contact begins whichever of the two causes the
    // overlap.
    world.setPose(f, {0.2f, 0, 0}, kIdentity);
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(m, f));
}

TEST_F(TriggerContacts, PooledObjectHandedOutAgainBeginsANewContact) {
    const ColliderId mouth = world.createCollider(sphereAt({0, 0, 0}, 0.5f, 20, true));
    const ColliderId food = world.createCollider(sphereAt({0.5f, 0, 0}, 0.3f, 21, true));
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(mouth, food));

    // Eaten: back to the pool (disabled) and the contact ends.
    world.setEnabled(food, false);
    EXPECT_EQ(std::make_pair(0, 1), stepBetween(mouth, food));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, food));

    // Handed out again at a new place, in front of the same mouth.
    world.setPose(food, {0, 0.6f, 0}, kIdentity);
    world.setEnabled(food, true);
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(mouth, food));

    // Returned and handed out again between two steps, still touching the
    // mouth: the old contact ends and a new one begins.
    world.setEnabled(food, false);
    world.setPose(food, {0, -0.6f, 0}, kIdentity);
    world.setEnabled(food, true);
    // Comparing just the overlaps before and after would show no change, as the pair touches at
    // both steps. The disabling in between must be remembered for the pair to report both an end
    // and a begin in one step.
    EXPECT_EQ(std::make_pair(1, 1), stepBetween(mouth, food));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, food));
}

TEST_F(TriggerContacts, RemovalEndsTheContactWithTheLastUserData) {
    int tag = 0;
    const ColliderId mouth = world.createCollider(sphereAt({0, 0, 0}, 0.5f, 20, true));
    // The food is solid here: one trigger in the pair is enough for a contact.
    ColliderDesc food = sphereAt({0.5f, 0, 0}, 0.3f, 21, false);
    food.userData = &tag;
    const ColliderId f = world.createCollider(food);
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(mouth, f));
    world.remove(f);
    const auto& events = world.step();
    ASSERT_EQ(1u, events.size());
    EXPECT_FALSE(events[0].began);
    // The id is no longer valid when the end is reported, so the user data cannot be looked up
    // through it and the event has to bring it along. The check accepts the removed collider on
    // either side.
    EXPECT_EQ(&tag, events[0].a == f ? events[0].userDataA : events[0].userDataB);
    EXPECT_TRUE(world.step().empty());
}

TEST_F(TriggerContacts, WhichPairsAreReported) {
    const struct {
        const char* name;
        bool firstTrigger;
        bool secondTrigger;
        bool interact;
        bool reported;
    } cases[] = {
        {"trigger and solid", true, false, true, true},
        {"solid and trigger", false, true, true, true},
        {"two triggers", true, true, true, true},
        {"two solids", false, false, true, false},
        {"layers that do not interact", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that a layer pair switched off in one does not carry over
        // to the next.
        CollisionWorld w;
        w.setLayersInteract(3, 4, c.interact);
        // Set as (3, 4) and read as (4, 3): the setting belongs to the pair, whatever the order.
        EXPECT_EQ(c.interact, w.layersInteract(4, 3));
        const ColliderId a = w.createCollider(sphereAt({0, 0, 0}, 1, 3, c.firstTrigger));
        const ColliderId b = w.createCollider(sphereAt({1, 0, 0}, 1, 4, c.secondTrigger));
        const auto& events = w.step();
        ASSERT_EQ(c.reported ? 1u : 0u, events.size());
        if (c.reported) {
            EXPECT_EQ(a, events[0].a);
            EXPECT_EQ(b, events[0].b);
        }
    }
}

TEST_F(TriggerContacts, LayerMatrixChangeTakesEffectForRunningContacts) {
    const ColliderId a = world.createCollider(sphereAt({0, 0, 0}, 1, 3, true));
    const ColliderId b = world.createCollider(sphereAt({1, 0, 0}, 1, 4));
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(a, b));
    // Neither collider moves, so the running contact must end because of the setting alone, and
    // begin again when it is switched back.
    world.setLayersInteract(3, 4, false);
    EXPECT_EQ(std::make_pair(0, 1), stepBetween(a, b));
    world.setLayersInteract(3, 4, true);
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(a, b));
    // Moving a collider to another layer keeps a contact that still counts.
    world.setLayer(b, 5);
    // Layer 5 still interacts with layer 3, so the change must not show up as an end and a new
    // begin.
    EXPECT_EQ(5u, world.layer(b));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(a, b));
}

TEST_F(TriggerContacts, EveryShapeTouchesATrigger) {
    // A trigger sphere of radius 1 at the origin; each shape first lies a
    // hair's breadth away from it (close enough for the narrowphase to keep
    // contact points with a gap), then overlaps it, then leaves again.
    const float gap = 0.004f;
    // Contact starts where the centres are 1 plus the shape's own extent apart: 1.5 for the sphere
    // and the box, 1.25 for the capsule's side and 2.0 for its tip, since half its height is 1.
    const struct {
        const char* name;
        ColliderShape shape;
        glm::vec3 touching;
        glm::vec3 nearlyTouching;
    } cases[] = {
        {"sphere", ColliderShape::sphere(0.5f), {1.2f, 0, 0}, {1.5f + gap, 0, 0}},
        {"capsule", ColliderShape::capsule(0.25f, 2.0f), {0.9f, 0.6f, 0}, {1.25f + gap, 0.3f, 0}},
        {"capsule end on", ColliderShape::capsule(0.25f, 2.0f), {0, 1.5f, 0}, {0, 2.0f + gap, 0}},
        {"box", ColliderShape::box({0.5f, 0.5f, 0.5f}), {1.2f, 0, 0}, {1.5f + gap, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionWorld w;
        w.createCollider(sphereAt({0, 0, 0}, 1.0f, 1, true));
        ColliderDesc d;
        d.shape = c.shape;
        d.position = c.nearlyTouching;
        const ColliderId other = w.createCollider(d);
        EXPECT_TRUE(w.step().empty());
        w.setPose(other, c.touching, kIdentity);
        ASSERT_EQ(1u, w.step().size());
        EXPECT_TRUE(w.contacts()[0].began);
        // Going back to the gap of 0.004 is enough to end the contact. Touching means real overlap
        // both on the way in and on the way out, with no margin that holds on to a contact.
        w.setPose(other, c.nearlyTouching, kIdentity);
        ASSERT_EQ(1u, w.step().size());
        EXPECT_FALSE(w.contacts()[0].began);
        EXPECT_TRUE(w.step().empty());
    }
}

TEST_F(LevelWorld, TriggerOnTheLevelSurfaceTouchesTheMesh) {
    const ColliderId mouth = world.createCollider(sphereAt({0, 0, 10.2f}, 0.5f, 20, true));
    // Copies the list, unlike the references used elsewhere, so the variable can be assigned again
    // after the second step.
    auto events = world.step();
    ASSERT_EQ(1u, events.size());
    EXPECT_TRUE(events[0].began);
    // The fixture created the level before the mouth, so it has the lower index.
    EXPECT_EQ(level, events[0].a);
    EXPECT_EQ(mouth, events[0].b);
    // Lifted off the surface: the contact ends.
    world.setPose(mouth, {0, 0, 11}, kIdentity);
    events = world.step();
    ASSERT_EQ(1u, events.size());
    EXPECT_FALSE(events[0].began);
}

// No pose changes here, only the radius: the centres are 1.5 apart, and the sum of the radii goes
// from 0.8 to 2.3, 2.8 and back to 0.8. A new shape must be checked for overlaps at the next step,
// and growing during a contact must not begin it again.
TEST_F(TriggerContacts, WideningTheEatingTriggerStartsAContact) {
    const ColliderId mouth = world.createCollider(sphereAt({0, 0, 0}, 0.5f, 20, true));
    const ColliderId food = world.createCollider(sphereAt({1.5f, 0, 0}, 0.3f, 21));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, food));
    world.setShape(mouth, ColliderShape::sphere(2.0f));
    EXPECT_EQ(std::make_pair(1, 0), stepBetween(mouth, food));
    world.setShape(mouth, ColliderShape::sphere(2.5f));
    EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, food));
    world.setShape(mouth, ColliderShape::sphere(0.5f));
    EXPECT_EQ(std::make_pair(0, 1), stepBetween(mouth, food));
}

TEST_F(TriggerContacts, ContactsOfManyPairsAreSortedAndComplete) {
    // A trigger in the middle of a ring of solids, half of them touching.
    const ColliderId centre = world.createCollider(sphereAt({0, 0, 0}, 1.0f, 1, true));
    std::vector<ColliderId> ring;
    for (int i = 0; i < 16; ++i) {
        // About a sixteenth of a full turn in radians. The radii add up to 1.5, so the even ones
        // at 1.3 touch the centre and the odd ones at 1.7 do not. Neighbours in the ring overlap
        // as well, about 0.7 apart with radii adding up to 1.0, but two solids are not reported.
        const float angle = float(i) * 0.3927f;
        const float distance = i % 2 == 0 ? 1.3f : 1.7f;
        ring.push_back(world.createCollider(
            sphereAt({distance * std::cos(angle), distance * std::sin(angle), 0}, 0.5f, 2)));
    }
    const auto& events = world.step();
    ASSERT_EQ(8u, events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(centre, events[i].a);
        // Events with the same first collider are ordered by the index of the second, so the
        // touching ones arrive in the order of creation: 0, 2, 4 and so on.
        EXPECT_EQ(ring[2 * i], events[i].b);
    }
}

// ---- capsule overlaps ----

// A tail segment of a worm: found by rays and overlaps, never in a contact,
// whatever it brushes past, moving or not, trigger or solid.
TEST_F(TriggerContacts, AQueryOnlyColliderTakesPartInNoContactButIsFoundByQueries) {
    const ColliderId mouth = world.createCollider(sphereAt({0, 0, 0}, 0.5f, 20, true));
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "solid");
        // Placed where an ordinary collider would touch the mouth: 0.5 apart with radii of 0.3 and
        // 0.5. The absence of a contact is thus due to the flag.
        ColliderDesc desc = sphereAt({0.5f, 0, 0}, 0.3f, 21, trigger);
        desc.queryOnly = true;
        const ColliderId part = world.createCollider(desc);
        EXPECT_TRUE(world.isQueryOnly(part));
        EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, part));
        world.setPose(part, {0.4f, 0.1f, 0}, kIdentity);
        EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, part));

        RayHit hit;
        ASSERT_TRUE(world.raycast({0.4f, 0.1f, 5}, {0, 0, -1}, 10, bit(21), true, hit));
        EXPECT_EQ(part, hit.collider);
        std::vector<ColliderHandle> found;
        // Each call replaces the content of found instead of adding to it, so the same vector
        // serves for all queries here.
        world.overlapCapsule({0.4f, 0.1f, 0}, {0.4f, 0.1f, 0}, 0.1f, bit(21), true, found);
        EXPECT_EQ(std::vector<ColliderId>{part}, found);
        // Far beyond its padded box: the overlap follows the move.
        world.setPose(part, {30, 0, 0}, kIdentity);
        world.overlapCapsule({0.4f, 0.1f, 0}, {0.4f, 0.1f, 0}, 0.1f, bit(21), true, found);
        EXPECT_TRUE(found.empty());
        world.overlapCapsule({30, 0, 0}, {30, 0, 0}, 0.1f, bit(21), true, found);
        EXPECT_EQ(std::vector<ColliderId>{part}, found);

        // Back in the contacts: the touch begins; query-only again: it ends.
        world.setPose(part, {0.5f, 0, 0}, kIdentity);
        // Changing the flag acts like a change of overlap at the next step: the standing touch
        // begins when the collider joins the contacts and ends when it leaves them.
        world.setQueryOnly(part, false);
        EXPECT_EQ(std::make_pair(1, 0), stepBetween(mouth, part));
        world.setQueryOnly(part, true);
        EXPECT_EQ(std::make_pair(0, 1), stepBetween(mouth, part));
        // Disabled and enabled again it stays query-only.
        world.setEnabled(part, false);
        world.setEnabled(part, true);
        EXPECT_EQ(std::make_pair(0, 0), stepBetween(mouth, part));
        world.overlapCapsule({0.5f, 0, 0}, {0.5f, 0, 0}, 0.1f, bit(21), true, found);
        EXPECT_EQ(std::vector<ColliderId>{part}, found);
        // The next pass puts its own collider at the same place; this one would otherwise be found
        // along with it.
        world.remove(part);
        world.overlapCapsule({0.5f, 0, 0}, {0.5f, 0, 0}, 0.1f, bit(21), true, found);
        EXPECT_TRUE(found.empty());
    }
}

TEST_F(LevelWorld, CapsuleOverlapFindsWhatLiesInIt) {
    // A capsule from the surface point (0,0,10) up to (0,0,14), radius 1.
    const ColliderId inside = world.createCollider(sphereAt({0, 0, 12}, 0.2f, 11));
    // Beside the straight part, contact needs a distance from the axis below 1 + 0.5 = 1.5: 1.4 is
    // inside and 1.8 is not. Past the tip the same sum counts from (0,0,14), and 15.6 is 1.6 away.
    const ColliderId touching = world.createCollider(sphereAt({1.4f, 0, 12}, 0.5f, 11));
    const ColliderId beside = world.createCollider(sphereAt({1.8f, 0, 12}, 0.5f, 11));
    const ColliderId beyondTheTip = world.createCollider(sphereAt({0, 0, 15.6f}, 0.5f, 11));
    // Inside the capsule's box but beyond its rounded end.
    const ColliderId inTheCorner = world.createCollider(sphereAt({0.9f, 0.9f, 14.9f}, 0.1f, 11));
    const ColliderId trigger = world.createCollider(sphereAt({0, 0.5f, 13}, 0.3f, 10, true));
    ColliderDesc boxDesc;
    // Half extents again: the box reaches from x = 0.5 to 4.5, so its near end lies within the
    // radius of 1 although its centre is 2.5 away.
    boxDesc.shape = ColliderShape::box({2, 0.2f, 0.2f});
    boxDesc.position = {2.5f, 0, 13};
    boxDesc.layer = 12;
    const ColliderId box = world.createCollider(boxDesc);
    ColliderDesc capsuleDesc;
    capsuleDesc.shape = ColliderShape::capsule(0.3f, 4.0f);
    capsuleDesc.position = {0, 0.5f, 11};
    // A capsule's axis is y by default; the quarter turn about z lays it along x, across the query
    // capsule.
    capsuleDesc.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    capsuleDesc.layer = 12;
    const ColliderId crossing = world.createCollider(capsuleDesc);

    // The results come ordered by index and are compared as whole lists, so the expected ids need
    // the same order.
    auto sorted = [](std::vector<ColliderId> ids) {
        std::sort(ids.begin(), ids.end(), [](ColliderId a, ColliderId b) { return a.index < b.index; });
        return ids;
    };
    const struct {
        const char* name;
        uint32_t mask;
        bool hitTriggers;
        std::vector<ColliderId> expected;
    } cases[] = {
        {"all layers with triggers", kAllLayers, true,
         sorted({level, inside, touching, trigger, box, crossing})},
        {"all layers without triggers", kAllLayers, false, sorted({level, inside, touching, box, crossing})},
        {"worm layer", bit(11), true, sorted({inside, touching})},
        {"power-up layer without triggers", bit(10), false, {}},
        {"level only", bit(0), false, {level}},
    };
    std::vector<ColliderHandle> found;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.overlapCapsule({0, 0, 10}, {0, 0, 14}, 1.0f, c.mask, c.hitTriggers, found);
        EXPECT_EQ(c.expected, found);
    }
    (void)beside;
    (void)beyondTheTip;
    (void)inTheCorner;

    // Lifted clear of the surface, the capsule no longer touches the level.
    world.overlapCapsule({0, 0, 12}, {0, 0, 14}, 1.0f, bit(0), false, found);
    EXPECT_TRUE(found.empty());
    // A capsule with both ends at one point is a sphere.
    world.overlapCapsule({0, 0, 12}, {0, 0, 12}, 0.5f, kAllLayers, false, found);
    EXPECT_EQ(std::vector<ColliderId>{inside}, found);
    // Disabled colliders are not found.
    world.setEnabled(inside, false);
    world.overlapCapsule({0, 0, 12}, {0, 0, 12}, 0.5f, kAllLayers, false, found);
    EXPECT_TRUE(found.empty());
}

// ---- bounds ----

TEST_F(LevelWorld, WorldBoundsOfEachShape) {
    // Half of the square root of 2, about 0.707. A cube with half extent 1 turned by 45 degrees
    // reaches twice that, 1.414, along x and z.
    const float s = std::sqrt(0.5f);
    const struct {
        const char* name;
        ColliderShape shape;
        glm::vec3 position;
        glm::quat rotation;
        float scale;
        glm::vec3 min;
        glm::vec3 max;
    } cases[] = {
        {"sphere", ColliderShape::sphere(0.5f), {1, 2, 3}, kIdentity, 2, {0, 1, 2}, {2, 3, 4}},
        {"upright capsule",
         ColliderShape::capsule(0.5f, 3),
         {0, 0, 0},
         kIdentity,
         1,
         {-0.5f, -1.5f, -0.5f},
         {0.5f, 1.5f, 0.5f}},
        {"capsule lying along x",
         ColliderShape::capsule(0.5f, 3),
         {0, 0, 0},
         glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)),
         2,
         {-3, -1, -1},
         {3, 1, 1}},
        {"box", ColliderShape::box({1, 2, 3}), {1, 1, 1}, kIdentity, 1, {0, -1, -2}, {2, 3, 4}},
        {"box turned 45 degrees",
         ColliderShape::box({1, 1, 1}),
         {0, 0, 0},
         glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)),
         1,
         {-2 * s, -1, -2 * s},
         {2 * s, 1, 2 * s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColliderDesc d;
        d.shape = c.shape;
        d.position = c.position;
        d.rotation = c.rotation;
        d.scale = c.scale;
        // Colliders from earlier cases stay in the world; bounds are asked for by id, so they do
        // not disturb each other.
        const ColliderId id = world.createCollider(d);
        const Aabb box = world.worldBounds(id);
        expectVec(c.min, box.min);
        expectVec(c.max, box.max);
    }
    // The level: the icosphere's vertices reach the radius on the axes.
    world.setPose(level, {5, 0, 0}, kIdentity, 2.0f);
    const Aabb box = world.worldBounds(level);
    expectVec({5 - 20, -20, -20}, box.min);
    expectVec({5 + 20, 20, 20}, box.max);
}

// ---- handles and bad input ----

TEST(CollisionWorldHandles, RemovedIdsStayInvalidWhenTheirStorageIsReused) {
    CollisionWorld world;
    const ColliderId first = world.createCollider(sphereAt({0, 0, 0}, 1));
    world.remove(first);
    const ColliderId second = world.createCollider(sphereAt({0, 0, 0}, 1));
    // The slot is used again, so the index alone cannot tell the two apart; the ids must differ in
    // another part for the old one to be recognised as stale.
    EXPECT_EQ(first.index, second.index);
    EXPECT_NE(first, second);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_TRUE(world.isValid(second));
    EXPECT_EQ(1u, world.colliderCount());
    LogCapture log;
    world.setPose(first, {1, 1, 1}, kIdentity);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "unknown collider"));
    // The call with the stale id must not move the collider that now uses the slot: the bounds
    // still start at -1 instead of 0.
    EXPECT_EQ(glm::vec3(-1), world.worldBounds(second).min);
}

TEST(CollisionWorldHandles, BadInputIsLoggedAndSkipped) {
    CollisionWorld world;
    LogCapture log;
    // The triangle names vertex 2, but there are just two vertices, so its last index is out of
    // range.
    Mesh open;
    open.vertices = {{0, 0, 0}, {1, 0, 0}};
    open.indices = {0, 1, 2};
    EXPECT_FALSE(world.addMesh(open).valid());
    EXPECT_FALSE(world.addMesh(Mesh{}).valid());

    const struct {
        const char* name;
        ColliderDesc desc;
    } cases[] = {
        {"negative radius", sphereAt({0, 0, 0}, -1)},
        {"layer 32", sphereAt({0, 0, 0}, 1, 32)},
        {"unknown mesh",
         [] {
             ColliderDesc d;
             // No mesh was accepted into this world, so this id cannot belong to one.
             d.shape = ColliderShape::triangleMesh(MeshId{3, 1});
             return d;
         }()},
        {"zero scale",
         [] {
             ColliderDesc d = sphereAt({0, 0, 0}, 1);
             d.scale = 0;
             return d;
         }()},
        {"flat box",
         [] {
             ColliderDesc d;
             d.shape = ColliderShape::box({1, 0, 1});
             return d;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty log, so the count below is that of a single
        // createCollider call.
        log.clear();
        EXPECT_FALSE(world.createCollider(c.desc).valid());
        EXPECT_EQ(1u, log.count(LogLevel::Warning));
    }
    // A refused description must leave nothing behind, not even a collider that is merely
    // disabled.
    EXPECT_EQ(0u, world.colliderCount());

    const ColliderId ok = world.createCollider(sphereAt({0, 0, 0}, 1));
    log.clear();
    // Each of the three calls is refused with one warning and the old value stays: the bounds
    // still end at 1 and the layer is still 0.
    world.setPose(ok, {0, 0, 0}, kIdentity, -2.0f);
    world.setLayer(ok, 40);
    world.setShape(ok, ColliderShape::sphere(0));
    EXPECT_EQ(3u, log.count(LogLevel::Warning));
    EXPECT_EQ(glm::vec3(1), world.worldBounds(ok).max);
    EXPECT_EQ(0u, world.layer(ok));
}

TEST(CollisionWorldHandles, MeshesInUseAreNotRemoved) {
    CollisionWorld world;
    const MeshId mesh = world.addMesh(buildIcosphere(1, 1.0f));
    ColliderDesc d;
    d.shape = ColliderShape::triangleMesh(mesh);
    const ColliderId id = world.createCollider(d);
    LogCapture log;
    // Refused while a collider uses the mesh; the ray below shows that the shape still works. The
    // collider has to go first, then the mesh.
    world.removeMesh(mesh);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "still used"));
    RayHit hit;
    EXPECT_TRUE(world.raycast({0, 5, 0}, {0, -1, 0}, 10, kAllLayers, false, hit));
    world.remove(id);
    world.removeMesh(mesh);
    // The description still holds the old mesh id, which is refused once the mesh is gone.
    EXPECT_FALSE(world.createCollider(d).valid());
}

} // namespace
} // namespace engine
