#pragma once
// The level objects the worms crawl on, built by code: the ten of the
// built-in level order and the extra objects after them.
//
// Every object is a closed surface (each edge shared by two triangles walking
// it in opposite directions), wound counter-clockwise seen from outside, with
// per-vertex normals, about 10 to 30 units across and smooth enough for a
// worm to crawl anywhere on it. Building is deterministic: the same name
// always gives the same mesh, to the bit.
#include "platform/geometry/Mesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

struct LevelMeshInfo {
    const char* name;
    glm::vec3 color; // main colour, RGB in 0..1
    bool flat;       // a thin disc rather than a round body
};

// The level object names in the built-in level order: "Apple_abstract",
// "Banana_abstract", "Cola_abstract", "Duck_abstract", "Egypt_abstract",
// "Head_abstract", "UFO_abstract", "Clock_abstract", "PizzaFlat_abstract",
// "EarthFlat_abstract".
const std::vector<std::string>& levelMeshNames();
// The extra objects, which no built-in level order uses ("Island_abstract",
// "Stump_abstract"); a remote level order can.
const std::vector<std::string>& extraLevelMeshNames();
// The ten, then the extras.
const std::vector<std::string>& allLevelMeshNames();

// The entry of that name, or nullptr.
const LevelMeshInfo* findLevelMeshInfo(const std::string& name);

// Builds the named object, centred on its bounding box. An unknown name logs
// a warning and gives an empty mesh.
engine::Mesh buildLevelMesh(const std::string& name);

// Main colour of the named object (white for an unknown name).
glm::vec3 levelMeshColor(const std::string& name);
glm::vec4 levelMeshColorRGBA(const std::string& name);

// True for the thin disc objects (the flat pizza and the flat earth).
bool isFlatLevelMesh(const std::string& name);
