#pragma once
// The primitive shapes the renderer makes itself, in the engine's local units
// (see PrimitiveShape): a sphere of radius 0.5, a cube of side 1, a capsule 2
// high and 1 wide along Y, a cylinder 2 high and 1 wide, a quad of side 1
// facing +Z, a cone 1 high along Y (base radius 0.5, centred on its middle),
// a torus of radius 0.5 around Y (tube radius 0.15). Every closed shape is
// wound counter-clockwise seen from outside, as the level meshes are.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/geometry/Mesh.h"
#include "platform/graphics/Renderers.h"

namespace render {

// Level of detail: 0 the finest. Small things on screen use the coarser ones.
inline constexpr int kShapeDetailLevels = 3;

engine::Mesh makeSphere(int slices, int stacks);
// A dome: the upper half of the sphere, closed by a flat disc.
engine::Mesh makeHemisphere(int slices, int stacks);
engine::Mesh makeCube();
engine::Mesh makeCylinder(int slices, float radiusBottom = 0.5f, float radiusTop = 0.5f, float height = 2.0f);
engine::Mesh makeCapsule(int slices, int stacks);
engine::Mesh makeCone(int slices);
engine::Mesh makeTorus(int rings, int sides, float major = 0.5f, float minor = 0.15f);
engine::Mesh makeQuad();

// The engine's primitive at a level of detail (clamped to 0..kShapeDetailLevels-1).
engine::Mesh makePrimitive(engine::PrimitiveShape shape, int detail);

// Fills in missing per-vertex normals (area-weighted face normals).
void ensureNormals(engine::Mesh& mesh);

} // namespace render
