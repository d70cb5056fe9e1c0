#pragma once
// A subdivided icosahedron pushed out onto a sphere: a stand-in closed mesh
// for levels and tests. 20 * 4^subdivisions triangles, wound counter-clockwise
// seen from outside.
#include "platform/geometry/Mesh.h"

namespace engine {

Mesh buildIcosphere(int subdivisions, float radius);

} // namespace engine
