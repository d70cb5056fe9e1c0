#pragma once
// An indexed triangle mesh in local units. Triangles are wound counter-clockwise
// seen from outside, so (b - a) x (c - a) points outward.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct Mesh {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals; // per vertex, may be empty
    std::vector<uint32_t> indices;  // three per triangle

    size_t triangleCount() const { return indices.size() / 3; }
};

} // namespace engine
