/*
 * Walks the triangles of an indexed mesh to find its bounds and normals, measure its volume and
 * area, and judge how its faces meet. Apart from computeBounds, which reads vertices alone, each
 * pass puts a triangle through triangleValid before using its indices, then skips or counts the
 * bad ones. The edge passes key a hash map with edgeKey, so faces are neighbours only when they
 * share vertex indices. Only computeVertexNormals changes the mesh, and no pass reads the stored
 * normals.
 */
#include "platform/geometry/MeshTools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// The smaller index goes in the high half, so both walking directions give one key: (7, 3) and (3,
// 7) both become 3 << 32 | 7.
uint64_t edgeKey(uint32_t a, uint32_t b) {
    uint32_t lo = std::min(a, b), hi = std::max(a, b);
    return (uint64_t(lo) << 32) | uint64_t(hi);
}

bool triangleValid(const Mesh& mesh, size_t t) {
    const size_t n = mesh.vertices.size();
    return mesh.indices[3 * t] < n && mesh.indices[3 * t + 1] < n && mesh.indices[3 * t + 2] < n;
}

// Reads vertices without a range check, so triangleValid must have passed for t. The result points
// along the winding's outward side, and half its length is the area.
glm::vec3 faceCross(const Mesh& mesh, size_t t) {
    const glm::vec3& a = mesh.vertices[mesh.indices[3 * t]];
    const glm::vec3& b = mesh.vertices[mesh.indices[3 * t + 1]];
    const glm::vec3& c = mesh.vertices[mesh.indices[3 * t + 2]];
    return glm::cross(b - a, c - a);
}

} // namespace

float MeshBounds::largestExtent() const {
    glm::vec3 s = size();
    return std::max(s.x, std::max(s.y, s.z));
}

MeshBounds computeBounds(const Mesh& mesh) {
    MeshBounds b;
    if (mesh.vertices.empty())
        return b;
    // Starting from a real vertex rather than the zero box keeps the origin out of the bounds of a
    // mesh that lies away from it.
    b.min = b.max = mesh.vertices.front();
    for (const glm::vec3& v : mesh.vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}

void computeVertexNormals(Mesh& mesh) {
    std::vector<glm::vec3> acc(mesh.vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!triangleValid(mesh, t))
            continue;
        glm::vec3 n = faceCross(mesh, t); // length is twice the area: area weighting
        for (int k = 0; k < 3; ++k)
            acc[mesh.indices[3 * t + k]] += n;
    }
    mesh.normals.resize(mesh.vertices.size());
    for (size_t i = 0; i < acc.size(); ++i) {
        float len = glm::length(acc[i]);
        // The fallback also covers vertices whose face normals cancel out or whose triangles have
        // no area, where dividing would give NaN.
        mesh.normals[i] = len > 1e-20f ? acc[i] / len : glm::vec3(0, 1, 0);
    }
}

double signedVolume(const Mesh& mesh) {
    double v = 0.0;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!triangleValid(mesh, t))
            continue;
        glm::dvec3 a = mesh.vertices[mesh.indices[3 * t]];
        glm::dvec3 b = mesh.vertices[mesh.indices[3 * t + 1]];
        glm::dvec3 c = mesh.vertices[mesh.indices[3 * t + 2]];
        // This is six times the signed volume of the tetrahedron from the origin to the triangle.
        // On a closed mesh the parts outside the surface cancel, wherever the origin lies.
        v += glm::dot(a, glm::cross(b, c));
    }
    return v / 6.0;
}

double surfaceArea(const Mesh& mesh) {
    double area = 0.0;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!triangleValid(mesh, t))
            continue;
        area += 0.5 * double(glm::length(faceCross(mesh, t)));
    }
    return area;
}

ManifoldReport checkManifold(const Mesh& mesh) {
    ManifoldReport r;
    // Per undirected edge: how many triangles use it, and the balance of its
    // directions (+1 for lo->hi, -1 for hi->lo).
    struct Use {
        int count = 0;
        int balance = 0;
    };
    std::unordered_map<uint64_t, Use> uses;
    uses.reserve(mesh.indices.size() * 2);
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!triangleValid(mesh, t)) {
            ++r.badIndices;
            continue;
        }
        uint32_t v[3] = {mesh.indices[3 * t], mesh.indices[3 * t + 1], mesh.indices[3 * t + 2]};
        // A repeated index would enter an edge from a vertex to itself and count another edge
        // twice, so the triangle stays out of the census.
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) {
            ++r.collapsedTriangles;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            uint32_t a = v[k], b = v[(k + 1) % 3];
            Use& u = uses[edgeKey(a, b)];
            ++u.count;
            // Two neighbours wound alike walk their edge in opposite directions and sum to 0;
            // walking it the same way gives +2 or -2.
            u.balance += a < b ? 1 : -1;
        }
    }
    r.edges = uses.size();
    for (const auto& [key, u] : uses) {
        if (u.count == 1)
            ++r.boundaryEdges;
        else if (u.count > 2)
            ++r.nonManifoldEdges;
        else if (u.balance != 0)
            ++r.misorientedEdges;
    }
    return r;
}

std::size_t countDegenerateTriangles(const Mesh& mesh, float minArea) {
    std::size_t n = 0;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!triangleValid(mesh, t)) {
            ++n;
            continue;
        }
        uint32_t a = mesh.indices[3 * t], b = mesh.indices[3 * t + 1], c = mesh.indices[3 * t + 2];
        // The index tests still catch a collapsed triangle when minArea is 0, since an area of 0
        // is not below 0.
        if (a == b || b == c || a == c || 0.5f * glm::length(faceCross(mesh, t)) < minArea)
            ++n;
    }
    return n;
}

float maxCreaseAngleDegrees(const Mesh& mesh) {
    std::unordered_map<uint64_t, uint32_t> firstFace;
    firstFace.reserve(mesh.indices.size() * 2);
    float worstCos = 1.0f;
    for (size_t t = 0; t < mesh.triangleCount(); ++t) {
        if (!triangleValid(mesh, t))
            continue;
        glm::vec3 n = faceCross(mesh, t);
        float len = glm::length(n);
        if (len < 1e-20f)
            continue;
        n /= len;
        for (int k = 0; k < 3; ++k) {
            uint64_t key = edgeKey(mesh.indices[3 * t + k], mesh.indices[3 * t + (k + 1) % 3]);
            // The first face to claim an edge stays its reference. With three faces on one edge,
            // the second and third are each compared with the first, not with each other.
            auto [it, inserted] = firstFace.emplace(key, uint32_t(t));
            if (inserted)
                continue;
            glm::vec3 m = faceCross(mesh, it->second);
            float ml = glm::length(m);
            if (ml < 1e-20f)
                continue;
            worstCos = std::min(worstCos, glm::dot(n, m / ml));
        }
    }
    // The smallest cosine belongs to the largest angle. Rounding can push a dot product just past
    // 1, where acos would return NaN, hence the clamp.
    return glm::degrees(std::acos(std::clamp(worstCos, -1.0f, 1.0f)));
}

} // namespace engine
