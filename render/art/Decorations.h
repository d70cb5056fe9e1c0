#pragma once
// What each level object wears so that it reads at a glance as what it is
// named: colour painted on its surface's vertices (a banana's green stalk end
// and brown tip, a can's silver lid and label band, the earth's land and ice)
// and drawn-only pieces lying on the surface or standing out of it (an
// apple's leaf, a duck's eyes, a clock's numerals and hands, a pizza's
// olives). Nothing here changes the surface the worms crawl on: the pieces
// have no collider and no path graph, so play is the same with or without
// them.
//
// Everything is in the level mesh's local units, for the mesh as the level
// builds it (centred on its bounding box), and is built once per level load.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/geometry/Mesh.h"

namespace render::art {

// One drawn-only piece: every shape of one colour merged into one mesh
// (wound counter-clockwise seen from outside, with normals).
struct DecorationPiece {
    engine::Mesh mesh;
    glm::vec3 color{1.0f}; // RGB, 0..1
    float gloss = 0.3f;    // 0 matt .. 1 shiny
    float emissive = 0.0f; // 0 lit .. 1 glowing
};

struct LevelDecorations {
    // One per vertex of the level mesh, or empty for a plain surface: the
    // surface colour is material colour * paint.a + paint.rgb (paint.a = 1
    // and rgb = 0 where nothing is painted).
    std::vector<glm::vec4> paint;
    std::vector<DecorationPiece> pieces;
};

// The level object's name from its material's name ("Apple_abstract_Main"
// gives "Apple_abstract"); empty when the material is not a level object's
// or names no decorated object.
std::string levelNameOfMaterial(const std::string& materialName);

// The objects that have decorations: the ten of the built-in level order.
const std::vector<std::string>& decoratedLevelNames();

// The decorations of the named object for its level mesh (with normals);
// empty for an unknown name or an empty mesh.
LevelDecorations buildLevelDecorations(const std::string& levelName, const engine::Mesh& levelMesh);

} // namespace render::art
