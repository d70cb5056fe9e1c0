#pragma once
// Shared pieces of the surface-navigation tests: the level graphs (built
// once per test program), simple meshes and a brute-force nearest point.
#include "content/meshes/LevelMeshes.h"
#include "platform/nav/NavGraph.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <string>

namespace engine::navtest {

// The named level object as a graph at scale 1, origin offset.
inline const NavGraph& levelGraph(const std::string& name) {
    static std::map<std::string, std::unique_ptr<NavGraph>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        auto graph = std::make_unique<NavGraph>();
        graph->setSource(buildLevelMesh(name));
        graph->scan();
        it = cache.emplace(name, std::move(graph)).first;
    }
    return *it->second;
}

// The surface points straight above and below the middle of a graph.
inline NavHit topPoint(const NavGraph& g) {
    return g.nearestPoint(g.bounds().center() + glm::vec3(0, 100, 0));
}
inline NavHit bottomPoint(const NavGraph& g) {
    return g.nearestPoint(g.bounds().center() - glm::vec3(0, 100, 0));
}

// A flat grid in the XZ plane (normal +Y) of nx by nz unit cells, minus the
// cells for which keep(i, j) is false.
template <class Keep> Mesh planeGrid(int nx, int nz, Keep keep) {
    Mesh m;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i)
            m.vertices.emplace_back(float(i), 0.0f, float(j));
    auto at = [&](int i, int j) { return uint32_t(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            if (!keep(i, j))
                continue;
            // Counter-clockwise seen from +Y.
            m.indices.insert(m.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
        }
    return m;
}

inline float bruteForceDistance(const NavGraph& g, const glm::vec3& p) {
    float best = 1e30f;
    for (size_t t = 0; t < g.triangleCount(); ++t) {
        // Closest point by sampling the plane projection and clamping onto
        // the edges (straightforward, independent of the graph's own code).
        const glm::vec3 a = g.corner(int(t), 0), b = g.corner(int(t), 1), c = g.corner(int(t), 2);
        const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const glm::vec3 q = p - n * glm::dot(p - a, n);
        const bool inside = glm::dot(glm::cross(b - a, q - a), n) >= 0 &&
                            glm::dot(glm::cross(c - b, q - b), n) >= 0 &&
                            glm::dot(glm::cross(a - c, q - c), n) >= 0;
        float d;
        if (inside) {
            d = std::abs(glm::dot(p - a, n));
        } else {
            auto seg = [&](const glm::vec3& u, const glm::vec3& v) {
                const float s = std::clamp(glm::dot(p - u, v - u) / glm::dot(v - u, v - u), 0.0f, 1.0f);
                return glm::length(p - (u + (v - u) * s));
            };
            d = std::min(seg(a, b), std::min(seg(b, c), seg(c, a)));
        }
        best = std::min(best, d);
    }
    return best;
}

inline float pathLength(const std::vector<glm::vec3>& path) {
    float len = 0.0f;
    for (size_t i = 1; i < path.size(); ++i)
        len += glm::length(path[i] - path[i - 1]);
    return len;
}

} // namespace engine::navtest
