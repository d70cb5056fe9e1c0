#pragma once
// What a scene object looks like, for the renderer in render/ to draw. Game
// code only sets these; it never draws.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/geometry/Mesh.h"
#include "platform/graphics/LinePoints.h"
#include "platform/graphics/Material.h"

namespace engine {

// Base of every renderer: its materials and whether it is drawn.
class Renderer : public Component {
public:
    // Asked for every frame (the renderer, Camera::main): the world keeps a list.
    static constexpr bool kListedByWorld = true;
    std::vector<MaterialPtr> sharedMaterials;

    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
    void setSharedMaterial(MaterialPtr m) {
        if (sharedMaterials.empty())
            sharedMaterials.push_back(std::move(m));
        else
            sharedMaterials.front() = std::move(m);
    }
    // The object's own copy of material i (made on first use), as engines do
    // for per-object colour changes. nullptr when there is no such material.
    MaterialPtr instanceMaterial(size_t i = 0);
    bool visible() const { return isActiveAndEnabled(); }

private:
    std::vector<bool> instanced_;
};

// Shapes the renderer can make itself, in local units: a sphere of radius 0.5,
// a cube of side 1, a capsule 2 high and 1 wide along Y, a cylinder 2 high and
// 1 wide, a flat quad of side 1 facing +Z, a cone 1 high along Y, a torus of
// radius 0.5 around Y.
enum class PrimitiveShape { None, Sphere, Cube, Capsule, Cylinder, Quad, Cone, Torus };

// What an object is to the look the renderer draws for it, beyond its style
// name. The content that builds the object sets it; the game never reads it.
enum class LookRole {
    Plain,    // the style's look as it is
    WormHead, // a worm's head: a skin style shows the head with its face (not
              // a tail segment) and gulps when the parent's Animator sets "Eat"
    Ground,   // the level object: its mesh has the soft ground mottle and less gloss
};

class MeshRenderer : public Renderer {
public:
    PrimitiveShape shape = PrimitiveShape::None;
    std::shared_ptr<const Mesh> mesh; // used when shape is None
    // A name the renderer may use for a look made by code (skins, effects).
    std::string style;
    LookRole lookRole = LookRole::Plain;
};

// A ribbon through world points, as wide as `width` (world units), drawn with
// the first material's colour and `color`'s alpha. The points are kept
// exactly, in blocks that never move (see LinePoints.h).
class LineRenderer : public Renderer {
public:
    LinePoints positions;
    float width = 0.2f;
    glm::vec4 color{1.0f};
    // Normal of the surface under each point, so the strip lies flat on it
    // (optional; one per point or none). Kept in 4 bytes each, to 0.01 degrees.
    LineNormals normals;
    void setPositionCount(size_t n) { positions.resize(n); }
    size_t positionCount() const { return positions.size(); }
    void setPosition(size_t i, const glm::vec3& p) {
        if (i < positions.size())
            positions[i] = p;
    }
};

// A stand-in for an animation controller: records triggers so that the
// renderer can play a short effect for them (the head's "Eat" gulp).
class Animator : public Component {
public:
    bool updateUnscaled = false;
    void setTrigger(const std::string& name);
    // Triggers set since the renderer last took them.
    std::vector<std::string> takeTriggers();
    const std::string& lastTrigger() const { return last_; }
    int triggerCount(const std::string& name) const;

private:
    std::vector<std::string> pending_;
    std::vector<std::pair<std::string, int>> counts_;
    std::string last_;
};

} // namespace engine
