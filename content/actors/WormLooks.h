#pragma once
// What the player's worm template and a bot's share: the look helpers, the
// skin children every head and tail part carries, and the head's frame (the
// object, its path agent, animator, skins, colour blender, crown and speed
// effect). The templates differ where the worms do: the head's size, tag
// and layer, the agent (a bot's turns the head itself), the mouth (the
// player's deadly head and separate eating reach, a bot's head trigger),
// the player's second-life helmet, and the skin colours.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"

class ActorSkin;
class ColorBlender;

namespace engine {
class Animator;
class GameObject;
class PathAgent;
} // namespace engine

namespace worm_looks {

// The skin's name in the content ("defaultColored", "cat", ...), "unknown"
// outside the skins.
const char* skinName(int index);

// A mesh renderer drawing shape in material with the renderer style.
engine::MeshRenderer* addLook(engine::GameObject* object, engine::PrimitiveShape shape,
                              engine::MaterialPtr material, const std::string& style = {});

// The colour of a custom skin's material (skin index 1 and up).
using SkinColour = glm::vec4 (*)(int skinIndex);

// One child per skin under parent, each a sphere of the given local size at
// the given height; skin 0 (the plain look, in plainMaterial) is the first
// and the only one shown. role: a head's skins show the head's face. Returns
// the skin objects; *plain receives skin 0's renderer.
std::vector<engine::GameObject*> addSkins(engine::GameObject* parent, float size, float height,
                                          const engine::MaterialPtr& plainMaterial, SkinColour skinColour,
                                          engine::MeshRenderer** plain, engine::LookRole role);

// A hidden child of the head: a shape at a local place and size.
engine::GameObject* addHiddenChild(engine::GameObject* head, const char* name, glm::vec3 at, float size,
                                   engine::PrimitiveShape shape, glm::vec4 color, const char* style);

struct HeadLook {
    const char* name;
    const char* tag;
    int layer;
    float scale;
    // The agent's ground layers and radius.
    uint32_t groundMask;
    float agentRadius;
    // The agent turns the head along its path (bots); the player turns itself.
    bool agentTurns;
    float agentTurnDegreesPerSecond;
    // The skin spheres' local size (at 0.42 of it above the head's origin).
    float headSize;
    engine::MaterialPtr plainMaterial;
    SkinColour skinColour;
};

struct Head {
    engine::GameObject* head = nullptr;
    engine::PathAgent* agent = nullptr;
    engine::Animator* animator = nullptr;
    ActorSkin* skin = nullptr;
    ColorBlender* blender = nullptr;
    // Skin 0's renderer, the one the worm's colour goes on.
    engine::MeshRenderer* plain = nullptr;
};

// The head object and its agent; addMouth then adds the colliders (and
// children) that come before the looks; then the animator, the skins
// (skin 0 shown) and the colour blender on skin 0.
template <class AddMouth> Head buildHead(const HeadLook& look, AddMouth&& addMouth);

// The leader's crown and the speed effect, hidden, in that order.
struct HeadEffects {
    engine::GameObject* crown = nullptr;
    engine::GameObject* speedFX = nullptr;
};
HeadEffects addCrownAndSpeedFx(engine::GameObject* head);

struct TailPartLook {
    const char* name;
    const char* tag;
    int layer;
    // The part's sphere collider; a bot's part is a trigger, the player's
    // segment a solid collider (both are what the other worms' rays hit).
    float colliderRadius;
    float colliderHeight;
    bool colliderIsTrigger;
    // The skin spheres' local size and height.
    float skinSize;
    float skinHeight;
    engine::MaterialPtr plainMaterial;
    SkinColour skinColour;
};

// A pooled tail part: its pool marker, collider and ActorTailPart with the
// skins, the colour going on skin 0.
engine::GameObject* buildTailPart(const TailPartLook& look);

// ---- implementation ----
Head beginHead(const HeadLook& look);
void finishHead(const HeadLook& look, Head& out);

template <class AddMouth> Head buildHead(const HeadLook& look, AddMouth&& addMouth) {
    Head out = beginHead(look);
    addMouth(out.head);
    finishHead(look, out);
    return out;
}

} // namespace worm_looks
