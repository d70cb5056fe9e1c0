#pragma once
// Exact ray tests against the primitive shapes, in world space. The direction
// is unit length; a hit is reported only when the ray enters the shape from
// outside at a distance in [0, maxDistance].
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct ShapeRayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

bool raySphere(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& centre,
               float radius, ShapeRayHit& out);

// The capsule around the segment a..b.
bool rayCapsule(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& a,
                const glm::vec3& b, float radius, ShapeRayHit& out);

// The box around centre with the given half extents, turned by rotation.
bool rayBox(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& centre,
            const glm::quat& rotation, const glm::vec3& halfExtents, ShapeRayHit& out);

// The point of segment a..b nearest to p.
glm::vec3 closestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

} // namespace engine
