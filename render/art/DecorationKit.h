#pragma once
// Tools for dressing a level object with drawn-only pieces: a probe that
// finds points on its surface, and builders that add small shapes (balls,
// tubes, rings, leaves) and flat strips and discs lying on the surface to a
// mesh. Everything is in the level mesh's own local units. Every triangle a
// builder adds faces outward (counter-clockwise seen from outside, as the
// level meshes are) and every vertex gets a normal.
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/geometry/Mesh.h"
#include "platform/geometry/MeshTools.h"

namespace render::art {

struct SurfaceHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // the smooth (vertex-interpolated) normal, unit length
    bool found = false;
};

// Rays and nearest points against a mesh's triangles through a grid of cells
// about half a unit wide. Keeps a reference to the mesh: it must outlive the
// probe.
class SurfaceProbe {
public:
    explicit SurfaceProbe(const engine::Mesh& mesh);

    // The first crossing of the ray from origin along direction (any length
    // above zero) within maxDistance units; found is false when it misses.
    SurfaceHit cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 200.0f) const;
    // The closest surface point to p within reach units; found is false when
    // the surface is farther.
    SurfaceHit nearest(const glm::vec3& p, float reach = 3.0f) const;

    const engine::MeshBounds& bounds() const { return bounds_; }

private:
    SurfaceHit hitOn(uint32_t triangle, const glm::vec3& point) const;
    int cellIndex(int x, int y, int z) const { return (z * dims_.y + y) * dims_.x + x; }
    glm::ivec3 cellOf(const glm::vec3& p) const;

    const engine::Mesh& mesh_;
    engine::MeshBounds bounds_;
    glm::vec3 origin_{0.0f};
    float cell_ = 0.5f;
    glm::ivec3 dims_{1, 1, 1};
    std::vector<uint32_t> cellStart_; // CSR layout: triangles of cell i are at [start[i], start[i+1])
    std::vector<uint32_t> cellTriangles_;
};

// A ball stretched along three axes: columns of `axes` are the half axes.
void addEllipsoid(engine::Mesh& mesh, const glm::vec3& centre, const glm::mat3& axes, int slices = 14,
                  int stacks = 9);
void addBall(engine::Mesh& mesh, const glm::vec3& centre, float radius, int slices = 12, int stacks = 8);
// An ellipsoid flattened along `normal` (radius `across` in the plane, `thickness` along the normal),
// its long radius `along` pointing to `forward` projected into the plane.
void addFlatOval(engine::Mesh& mesh, const glm::vec3& centre, const glm::vec3& normal,
                 const glm::vec3& forward, float along, float across, float thickness);

// A tube through the points with one radius per point (or the first for all),
// closed by flat ends.
void addTube(engine::Mesh& mesh, const std::vector<glm::vec3>& path, const std::vector<float>& radius,
             int sides = 8);
// A ring around `axis` through centre.
void addRing(engine::Mesh& mesh, const glm::vec3& centre, const glm::vec3& axis, float major, float minor,
             int rings = 20, int sides = 8);
// A leaf: a thin closed lens from base along `direction` (length units),
// `width` across at its widest, cupped toward `up`.
void addLeaf(engine::Mesh& mesh, const glm::vec3& base, const glm::vec3& direction, const glm::vec3& up,
             float length, float width);

// A flat strip lying on the surface along the points (each near the
// surface), `lift` units above it; widths per point (or the first for all).
// A closed strip joins its last point to its first.
void addSurfaceStrip(engine::Mesh& mesh, const SurfaceProbe& probe, const std::vector<glm::vec3>& path,
                     const std::vector<float>& width, float lift, bool closed = false);
// A flat disc lying on the surface around centre (near the surface).
void addSurfaceDisc(engine::Mesh& mesh, const SurfaceProbe& probe, const glm::vec3& centre, float radius,
                    float lift, int segments = 16);

// The strokes of a number in a box one unit high (x from 0 to 0.62 per digit,
// digits 0.22 apart), each stroke a polyline; y up.
std::vector<std::vector<glm::vec2>> numberStrokes(int number);
// Width of numberStrokes(number) in the same units.
float numberWidth(int number);

} // namespace render::art
