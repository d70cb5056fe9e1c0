#pragma once
// The strip a LineRenderer stands for: a ribbon of the line's width through
// its points, lying flat on the surface when the line gives a normal per
// point (else turned toward the viewer), with mitred joints (so the width is
// the same along bends) and round caps.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/graphics/LinePoints.h"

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
// of the width to the previous one are skipped, and between the two ends only
// points a fifth of the width apart are kept; fewer than two distinct points
// give just a round dot (a cap at each end). capSegments is the number
// of triangles of each round cap (0: square ends).
void buildRibbon(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals, float width,
                 const glm::vec3& viewer, int capSegments, RibbonMesh& out);

// The same strip for the points first..last only (inclusive), looking at up
// to `margin` points beyond each end for its directions, with a round cap at
// either end when asked. Consecutive parts that share an end point join
// without a seam when margin covers a width's worth of points, so a growing
// trail can be built part by part and the finished parts kept.
void buildRibbonPart(const std::vector<glm::vec3>& points, const std::vector<glm::vec3>& normals, float width,
                     const glm::vec3& viewer, int capSegments, size_t first, size_t last, size_t margin,
                     bool startCap, bool endCap, RibbonMesh& out);

// The same for a line renderer's own storage.
void buildLineRibbon(const engine::LinePoints& points, const engine::LineNormals& normals, float width,
                     const glm::vec3& viewer, int capSegments, RibbonMesh& out);
void buildLineRibbonPart(const engine::LinePoints& points, const engine::LineNormals& normals, float width,
                         const glm::vec3& viewer, int capSegments, size_t first, size_t last, size_t margin,
                         bool startCap, bool endCap, RibbonMesh& out);

} // namespace render
