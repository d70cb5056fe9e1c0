/*
 * Answers, for one ray and one sphere, capsule or box, whether the ray enters the shape from
 * outside within maxDistance, and if so at what distance and with which outward normal. An origin
 * inside the shape or exactly on its surface gives no hit. The capsule test combines two sphere
 * tests with a cylinder test. The functions share no state, and out is written only on a hit.
 */
#include "platform/physics/ShapeRays.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

glm::vec3 closestPointOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of zero length would divide by zero below.
    if (len2 <= 0.0f) {
        return a;
    }
    // For a = (0,0,0), b = (4,0,0), p = (6,3,0) the ratio is 24 / 16 = 1.5, which clamps to 1 and
    // gives b.
    const float t = glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

bool raySphere(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& centre,
               float radius, ShapeRayHit& out) {
    const glm::vec3 m = origin - centre;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) {
        return false; // starts inside
    }
    const float b = glm::dot(m, dir);
    if (b >= 0.0f) {
        return false; // outside and heading away
    }
    // With a unit dir the quadratic is t² + 2bt + c = 0. From (-5,0,0) along +x to a unit sphere
    // at the origin, b = -5, c = 24, disc = 1 and t = 4.
    const float disc = b * b - c;
    if (disc < 0.0f) {
        return false;
    }
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) {
        return false;
    }
    out.distance = t;
    out.normal = glm::normalize(origin + dir * t - centre);
    return true;
}

bool rayCapsule(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& a,
                const glm::vec3& b, float radius, ShapeRayHit& out) {
    const glm::vec3 toAxis = origin - closestPointOnSegment(origin, a, b);
    if (glm::dot(toAxis, toAxis) <= radius * radius) {
        return false; // starts inside
    }
    // The capsule is the union of two end spheres and the cylinder between
    // them; from outside, the first entry into the union is the first entry
    // into one of the three, and an entry through the cylinder's flat ends
    // lies inside a sphere that was entered earlier.
    float best = maxDistance;
    bool hit = false;
    ShapeRayHit probe;
    if (raySphere(origin, dir, best, a, radius, probe)) {
        best = probe.distance;
        hit = true;
    }
    // The best distance so far is the limit here, so the second sphere counts only if it is
    // entered no later than the first.
    if (raySphere(origin, dir, best, b, radius, probe)) {
        best = probe.distance;
        hit = true;
    }
    const glm::vec3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    if (baba > 0.0f) {
        const glm::vec3 oa = origin - a;
        const float bard = glm::dot(ba, dir);
        const float baoa = glm::dot(ba, oa);
        const float rdoa = glm::dot(dir, oa);
        const float oaoa = glm::dot(oa, oa);
        // The cylinder quadratic is scaled by baba, which saves normalising the axis. Near zero,
        // qa means a ray parallel to the axis, where only the end spheres can be entered first.
        const float qa = baba - bard * bard;
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - radius * radius * baba;
        const float h = qb * qb - qa * qc;
        if (qa > 1e-12f * baba && h >= 0.0f) {
            const float t = (-qb - std::sqrt(h)) / qa;
            const float y = baoa + t * bard;
            // y runs from 0 at a to baba at b; beyond that range the point lies on the endless
            // cylinder, not on the capsule.
            if (t >= 0.0f && t <= best && y > 0.0f && y < baba) {
                best = t;
                hit = true;
            }
        }
    }
    if (!hit) {
        return false;
    }
    const glm::vec3 p = origin + dir * best;
    out.distance = best;
    // The nearest axis point serves both the round ends and the side, so the part that was hit
    // need not be remembered.
    const glm::vec3 n = p - closestPointOnSegment(p, a, b);
    const float len = glm::length(n);
    out.normal = len > 0.0f ? n / len : -dir;
    return true;
}

bool rayBox(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, const glm::vec3& centre,
            const glm::quat& rotation, const glm::vec3& halfExtents, ShapeRayHit& out) {
    // The conjugate undoes a unit rotation. Turning the ray keeps lengths, so distances found in
    // box space hold in world space.
    const glm::quat inv = glm::conjugate(rotation);
    const glm::vec3 o = inv * (origin - centre);
    const glm::vec3 d = inv * dir;
    if (std::abs(o.x) <= halfExtents.x && std::abs(o.y) <= halfExtents.y && std::abs(o.z) <= halfExtents.z) {
        return false; // starts inside
    }
    float tNear = 0.0f;
    float tFar = maxDistance;
    int nearAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (std::abs(o[axis]) > halfExtents[axis]) {
                return false;
            }
            continue;
        }
        const float inv_d = 1.0f / d[axis];
        float t0 = (-halfExtents[axis] - o[axis]) * inv_d;
        float t1 = (halfExtents[axis] - o[axis]) * inv_d;
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside the box once it has entered all three slabs, so the latest entry
        // counts. With half extents 1, o = (-5,-3,0) and d = (0.8,0.6,0), x is entered at 5 and y
        // at 3.33: the hit is at 5 on an x face.
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) {
            return false;
        }
    }
    if (nearAxis < 0) {
        return false; // only possible for an origin inside, handled above
    }
    glm::vec3 n(0.0f);
    n[nearAxis] = d[nearAxis] > 0.0f ? -1.0f : 1.0f;
    out.distance = tNear;
    out.normal = rotation * n;
    return true;
}

} // namespace engine
