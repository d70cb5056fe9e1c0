/*
 * Checks the ray functions for spheres, capsules and boxes, and the closest point on a segment,
 * against distances and normals worked out by hand. Each shape has a table of named cases, and a
 * loop casts every row and compares the result. The tables agree on two rules for all three
 * shapes: a ray that starts inside misses, and so does one that would meet the surface beyond
 * maxDistance.
 */
#include "platform/physics/ShapeRays.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr float kEps = 1e-4f;

// A failure in here is reported at these lines and not at the caller's, so the table loops set a
// SCOPED_TRACE that names the case.
void expectVec(const glm::vec3& expected, const glm::vec3& actual, float eps = kEps) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

// Every dir in the tables has length one, so distance is in the same units as the shapes. Rows
// that miss hold zeros in distance and normal, which the loops do not compare.
struct RayCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 dir;
    float maxDistance;
    bool hits;
    float distance;
    glm::vec3 normal;
};

TEST(ShapeRays, Sphere) {
    const glm::vec3 centre(1, 2, 3);
    // The radius is 2, so a ray from 5 away hits at 3, and a limit of exactly 3 still reaches. The
    // off-centre ray runs 1.2 above the centre: sqrt(4 - 1.44) = 1.6, hence the normal (0, 1.2,
    // 1.6) / 2.
    const RayCase cases[] = {
        {"head-on", centre + glm::vec3(0, 0, 5), {0, 0, -1}, 10, true, 3, {0, 0, 1}},
        {"too short", centre + glm::vec3(0, 0, 5), {0, 0, -1}, 2.9f, false, 0, {}},
        {"exactly long enough", centre + glm::vec3(0, 0, 5), {0, 0, -1}, 3, true, 3, {0, 0, 1}},
        {"heading away", centre + glm::vec3(0, 0, 5), {0, 0, 1}, 10, false, 0, {}},
        {"passing beside", centre + glm::vec3(2.1f, 0, 5), {0, 0, -1}, 10, false, 0, {}},
        {"from inside", centre + glm::vec3(0.5f, 0, 0), {1, 0, 0}, 10, false, 0, {}},
        {"grazing off-centre",
         centre + glm::vec3(0, 1.2f, 5),
         {0, 0, -1},
         10,
         true,
         5 - 1.6f,
         {0, 0.6f, 0.8f}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeRayHit hit;
        // ASSERT ends the whole test at the first wrong verdict, so the checks below read a hit
        // only after the ray reported one.
        ASSERT_EQ(c.hits, raySphere(c.origin, c.dir, c.maxDistance, centre, 2.0f, hit));
        if (c.hits) {
            EXPECT_NEAR(c.distance, hit.distance, kEps);
            expectVec(c.normal, hit.normal);
        }
    }
}

TEST(ShapeRays, Capsule) {
    // Segment from (0,-1,0) to (0,1,0), radius 0.5: tips at y = +-1.5.
    const glm::vec3 a(0, -1, 0), b(0, 1, 0);
    // At height 1.3 the ray passes 0.3 above the cap's centre: sqrt(0.25 - 0.09) = 0.4, so the
    // normal is (0.4, 0.3) / 0.5.
    const RayCase cases[] = {
        {"side of the body", {3, 0.3f, 0}, {-1, 0, 0}, 10, true, 2.5f, {1, 0, 0}},
        {"top cap along the axis", {0, 5, 0}, {0, -1, 0}, 10, true, 3.5f, {0, 1, 0}},
        {"bottom cap along the axis", {0, -5, 0}, {0, 1, 0}, 10, true, 3.5f, {0, -1, 0}},
        {"parallel to the axis outside", {0.6f, 5, 0}, {0, -1, 0}, 10, false, 0, {}},
        {"cap from the side", {3, 1.3f, 0}, {-1, 0, 0}, 10, true, 3 - 0.4f, {0.8f, 0.6f, 0}},
        {"above the tip", {3, 1.6f, 0}, {-1, 0, 0}, 10, false, 0, {}},
        {"from inside", {0, 0.5f, 0.2f}, {0, 0, 1}, 10, false, 0, {}},
        {"too short", {3, 0, 0}, {-1, 0, 0}, 2, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeRayHit hit;
        ASSERT_EQ(c.hits, rayCapsule(c.origin, c.dir, c.maxDistance, a, b, 0.5f, hit));
        if (c.hits) {
            EXPECT_NEAR(c.distance, hit.distance, kEps);
            expectVec(c.normal, hit.normal);
        }
    }
}

TEST(ShapeRays, CapsuleWithoutBodyIsASphere) {
    ShapeRayHit hit;
    // Both ends are the same point, so the axis has no direction; the answer must be the sphere's,
    // 4 - 1 = 3.
    ASSERT_TRUE(rayCapsule({0, 0, 4}, {0, 0, -1}, 10, {0, 0, 0}, {0, 0, 0}, 1.0f, hit));
    EXPECT_NEAR(3.0f, hit.distance, kEps);
    expectVec({0, 0, 1}, hit.normal);
}

TEST(ShapeRays, Box) {
    // Half extents (1, 2, 3), turned 90 degrees about Y: in the world the box
    // spans x in [-3, 3] and z in [-1, 1].
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::vec3 centre(10, 0, 0);
    const glm::vec3 half(1, 2, 3);
    // The distances tell the turned box from an unturned one: 5 - 3 = 2 along x, where the
    // unturned half extent would give 5 - 1 = 4.
    const RayCase cases[] = {
        {"along world -x", centre + glm::vec3(5, 0, 0), {-1, 0, 0}, 10, true, 2, {1, 0, 0}},
        {"along world -z", centre + glm::vec3(0, 0, 5), {0, 0, -1}, 10, true, 4, {0, 0, 1}},
        {"from below", centre + glm::vec3(0, -5, 0), {0, 1, 0}, 10, true, 3, {0, -1, 0}},
        {"beside", centre + glm::vec3(0, 0, 5), {1, 0, 0}, 10, false, 0, {}},
        {"from inside", centre + glm::vec3(2.5f, 0, 0), {1, 0, 0}, 10, false, 0, {}},
        {"too short", centre + glm::vec3(5, 0, 0), {-1, 0, 0}, 1.5f, false, 0, {}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShapeRayHit hit;
        ASSERT_EQ(c.hits, rayBox(c.origin, c.dir, c.maxDistance, centre, turn, half, hit));
        if (c.hits) {
            EXPECT_NEAR(c.distance, hit.distance, kEps);
            expectVec(c.normal, hit.normal);
        }
    }
}

TEST(ShapeRays, ClosestPointOnSegmentClampsToTheEnds) {
    expectVec({0, 0, 0}, closestPointOnSegment({-5, 1, 0}, {0, 0, 0}, {2, 0, 0}));
    expectVec({1, 0, 0}, closestPointOnSegment({1, 3, 0}, {0, 0, 0}, {2, 0, 0}));
    expectVec({2, 0, 0}, closestPointOnSegment({9, 1, 0}, {0, 0, 0}, {2, 0, 0}));
    // With both ends equal the squared length is zero, so a plain projection would divide by zero.
    expectVec({4, 4, 4}, closestPointOnSegment({9, 1, 0}, {4, 4, 4}, {4, 4, 4}));
}

} // namespace
} // namespace engine
