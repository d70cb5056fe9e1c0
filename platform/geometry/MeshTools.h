#pragma once
// Free helpers over engine::Mesh: normals, bounds, volume and the checks that
// tell whether a mesh is a closed, consistently wound surface.
#include "platform/geometry/Mesh.h"

#include <cstddef>
#include <glm/vec3.hpp>

namespace engine {

struct MeshBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 size() const { return max - min; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    // The largest of the three extents.
    float largestExtent() const;
};

// Axis-aligned box around every vertex (a zero box for an empty mesh).
MeshBounds computeBounds(const Mesh& mesh);

// Area-weighted per-vertex normals from the triangles, written into
// mesh.normals (one per vertex). A vertex used by no triangle gets +Y.
void computeVertexNormals(Mesh& mesh);

// Volume enclosed by the triangles, positive when they are wound
// counter-clockwise seen from outside. Meaningful for closed meshes only.
double signedVolume(const Mesh& mesh);

// Total surface area.
double surfaceArea(const Mesh& mesh);

struct ManifoldReport {
    std::size_t edges = 0;              // distinct undirected edges
    std::size_t boundaryEdges = 0;      // used by one triangle only
    std::size_t nonManifoldEdges = 0;   // used by three or more triangles
    std::size_t misorientedEdges = 0;   // two triangles walking the edge the same way
    std::size_t badIndices = 0;         // triangle indices outside the vertex list
    std::size_t collapsedTriangles = 0; // a triangle naming one vertex twice

    // Every edge shared by exactly two triangles that walk it in opposite
    // directions, and nothing malformed.
    bool closedAndConsistent() const {
        return boundaryEdges == 0 && nonManifoldEdges == 0 && misorientedEdges == 0 && badIndices == 0 &&
               collapsedTriangles == 0;
    }
};

// Edge census by vertex index (vertices at the same place but with different
// indices count as different vertices).
ManifoldReport checkManifold(const Mesh& mesh);

// Triangles whose area is below minArea (or which name a vertex twice).
std::size_t countDegenerateTriangles(const Mesh& mesh, float minArea = 1e-6f);

// The largest angle, in degrees, between the face normals of two triangles
// sharing an edge: 0 for a flat surface, 90 for a box corner edge.
float maxCreaseAngleDegrees(const Mesh& mesh);

} // namespace engine
