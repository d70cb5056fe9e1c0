/*
 * Starts from a 12-vertex icosahedron on the unit sphere, splits each triangle into four per
 * level, and applies the radius only at the end.
 */
#include "platform/physics/Icosphere.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <unordered_map>

namespace engine {

Mesh buildIcosphere(int subdivisions, float radius) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> verts = {
        {-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
        {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1},
    };
    for (glm::vec3& v : verts) {
        v = glm::normalize(v);
    }
    std::vector<uint32_t> tris = {
        0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
        3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1,
    };
    // Zero or a negative count skips the loop and leaves the 20 triangles; one level gives 80
    // triangles and 42 vertices (12 plus one per each of 30 edges).
    for (int level = 0; level < subdivisions; ++level) {
        std::unordered_map<uint64_t, uint32_t> midpoints;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            // The smaller index goes in the high half, so edges 5-11 and 11-5 share one key and
            // neighbouring triangles share the midpoint vertex.
            const uint64_t key = a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
            auto found = midpoints.find(key);
            if (found != midpoints.end()) {
                return found->second;
            }
            const uint32_t index = uint32_t(verts.size());
            verts.push_back(glm::normalize(verts[a] + verts[b]));
            midpoints.emplace(key, index);
            return index;
        };
        std::vector<uint32_t> next;
        next.reserve(tris.size() * 4);
        for (size_t i = 0; i < tris.size(); i += 3) {
            const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles, then the middle one, all keeping the parent's winding.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tris.swap(next);
    }
    Mesh mesh;
    // Unit-length positions double as outward normals, so they are copied before scaling.
    mesh.normals = verts;
    mesh.vertices.reserve(verts.size());
    for (const glm::vec3& v : verts) {
        mesh.vertices.push_back(v * radius);
    }
    mesh.indices = std::move(tris);
    return mesh;
}

} // namespace engine
