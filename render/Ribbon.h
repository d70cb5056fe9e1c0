#pragma once
// The strip a LineRenderer stands for: a ribbon of the line's width through
// its points, lying flat on the surface when the line gives a normal per
// point (else turned toward the viewer), with mitred joints (so the width is
// the same along bends) and round caps.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace render {

struct RibbonVertex {
    glm::vec3 position;
    glm::vec3 normal;
    float across; // -1 on one edge, +1 on the other, 0 on the centre line
};

struct RibbonMesh {
    std::vector<RibbonVertex> vertices;
    std::vector<uint32_t> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

// Appends the strip of one line to out. Points closer than a hundred-thousandth
// of the width to the previous one are skipped; fewer than two distinct
// points give just a round dot (a cap at each end). capSegments is the number
// of triangles of each round cap (0: square ends).
void buildRibbon(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals, float width,
                 const glm::vec3& viewer, int capSegments, RibbonMesh& out);

} // namespace render
