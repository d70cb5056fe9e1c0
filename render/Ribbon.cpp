#include "render/Ribbon.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace render {

namespace {

bool usable(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 safeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-8f && std::isfinite(len) ? v / len : fallback;
}

// Any unit vector at a right angle to v.
glm::vec3 perpendicular(const glm::vec3& v) {
    glm::vec3 a = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return safeNormalize(glm::cross(v, a), glm::vec3(1, 0, 0));
}

void addCap(RibbonMesh& out, const glm::vec3& centre, const glm::vec3& side, const glm::vec3& outward,
            const glm::vec3& normal, float half, int segments) {
    if (segments <= 0) return;
    const uint32_t c = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back({centre, normal, 0.0f});
    // From +side round through the outward direction to -side.
    for (int i = 0; i <= segments; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 p = centre + (side * std::cos(a) + outward * std::sin(a)) * half;
        out.vertices.push_back({p, normal, 1.0f});
    }
    for (int i = 0; i < segments; ++i) {
        out.indices.push_back(c);
        out.indices.push_back(c + 1 + static_cast<uint32_t>(i));
        out.indices.push_back(c + 2 + static_cast<uint32_t>(i));
    }
}

} // namespace

void buildRibbon(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals, float width,
                 const glm::vec3& viewer, int capSegments, RibbonMesh& out) {
    if (!(width > 0.0f) || !std::isfinite(width)) return;
    const float half = width * 0.5f;
    const float minStep = width * 1e-5f;

    // The distinct points with their normals.
    std::vector<glm::vec3> p, n;
    p.reserve(points.size());
    n.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        if (!usable(points[i])) continue;
        if (!p.empty() && glm::length(points[i] - p.back()) <= minStep) continue;
        glm::vec3 normal(0.0f);
        if (i < normals.size() && usable(normals[i])) normal = normals[i];
        p.push_back(points[i]);
        n.push_back(normal);
    }
    if (p.empty()) return;
    for (size_t i = 0; i < p.size(); ++i) n[i] = safeNormalize(n[i], safeNormalize(viewer - p[i], glm::vec3(0, 1, 0)));

    if (p.size() == 1) {
        glm::vec3 side = perpendicular(n[0]);
        glm::vec3 outward = glm::cross(n[0], side);
        addCap(out, p[0], side, outward, n[0], half, std::max(capSegments, 4));
        addCap(out, p[0], -side, -outward, n[0], half, std::max(capSegments, 4));
        return;
    }

    const size_t count = p.size();
    // Each segment's direction, and its side vector in the plane of the ribbon.
    std::vector<glm::vec3> dir(count - 1);
    for (size_t i = 0; i + 1 < count; ++i) dir[i] = safeNormalize(p[i + 1] - p[i], glm::vec3(1, 0, 0));

    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    glm::vec3 firstSide(0.0f), lastSide(0.0f);
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& normal = n[i];
        glm::vec3 dPrev = dir[i == 0 ? 0 : i - 1];
        glm::vec3 dNext = dir[i + 1 < count ? i : count - 2];
        glm::vec3 sPrev = safeNormalize(glm::cross(normal, dPrev), perpendicular(normal));
        glm::vec3 sNext = safeNormalize(glm::cross(normal, dNext), sPrev);
        glm::vec3 miter = safeNormalize(sPrev + sNext, sNext);
        // Keep the strip as wide as the line across each segment; a sharp
        // turn's mitre is held at twice the half width.
        float cosHalf = std::max(glm::dot(miter, sNext), 0.5f);
        glm::vec3 offset = miter * (half / cosHalf);
        out.vertices.push_back({p[i] + offset, normal, 1.0f});
        out.vertices.push_back({p[i] - offset, normal, -1.0f});
        if (i == 0) firstSide = sNext;
        if (i + 1 == count) lastSide = sPrev;
    }
    for (uint32_t i = 0; i + 1 < count; ++i) {
        uint32_t a = base + 2 * i, b = a + 1, c = a + 2, d = a + 3;
        out.indices.insert(out.indices.end(), {a, b, c, b, d, c});
    }
    addCap(out, p.front(), firstSide, -dir.front(), n.front(), half, capSegments);
    addCap(out, p.back(), -lastSide, dir.back(), n.back(), half, capSegments);
}

} // namespace render
