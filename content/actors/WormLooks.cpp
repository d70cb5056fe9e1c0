/*
 * Builds the parts that worms share: the tail part with its collider and pool marker, and the head
 * with its agent, animator, skins and colour blender. Both go through addSkins, which makes one
 * sphere per skin index, and through addLook, which puts a renderer on an object. A head is made
 * in two halves, beginHead and then finishHead, so that buildHead can let its caller add colliders
 * in between. The renderer of skin 0 is handed back out of addSkins because recolouring targets
 * that one alone.
 */
#include "content/actors/WormLooks.h"

#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "actors/ColorBlender.h"
#include "actors/SkinsController.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"

namespace worm_looks {

// The position in this table is the skin index, and the same index goes to skinColour in addSkins,
// so a reordered name would be paired with another skin's colour. Index 1 gives "cat", while -1 or
// kSkinNameCount gives "unknown".
const char* skinName(int index) {
    static const char* names[] = {"defaultColored", "cat",     "creature", "icecream", "scaryface", "rabbit",
                                  "pigeon",         "vampire", "hotdog",   "cloud",    "skull"};
    // A skin added to the count but not to the table, or the reverse, stops the build here instead
    // of reading past the end.
    static_assert(std::size(names) == SkinsController::kSkinNameCount);
    return index >= 0 && index < SkinsController::kSkinNameCount ? names[index] : "unknown";
}

engine::MeshRenderer* addLook(engine::GameObject* object, engine::PrimitiveShape shape,
                              engine::MaterialPtr material, const std::string& style) {
    auto* renderer = object->addComponent<engine::MeshRenderer>();
    renderer->shape = shape;
    renderer->style = style;
    // This is the material that index 0 refers to in buildTailPart and finishHead.
    renderer->sharedMaterials.push_back(std::move(material));
    return renderer;
}

std::vector<engine::GameObject*> addSkins(engine::GameObject* parent, float size, float height,
                                          const engine::MaterialPtr& plainMaterial, SkinColour skinColour,
                                          engine::MeshRenderer** plain, engine::LookRole role) {
    std::vector<engine::GameObject*> skins;
    for (int i = 0; i < SkinsController::kSkinNameCount; ++i) {
        engine::GameObject* skin = engine::GameObject::create(std::string("Skin_") + skinName(i), parent);
        skin->transform().setLocalPosition(glm::vec3(0.f, height, 0.f));
        skin->transform().setLocalScale(size);
        // Skin 0 keeps the very material passed in, so parts given the same pointer share it. The
        // others get a new material per call, named after the skin: index 1 has the material
        // "Skin_cat" and the picture "skin_cat".
        engine::MaterialPtr material = plainMaterial;
        if (i != 0) {
            material = engine::Material::make(std::string("Skin_") + skinName(i), skinColour(i));
            material->picture = std::string("skin_") + skinName(i);
        }
        engine::MeshRenderer* renderer =
            addLook(skin, engine::PrimitiveShape::Sphere, material, std::string("skin_") + skinName(i));
        renderer->lookRole = role;
        // A caller that has no use for the renderer may pass null for plain.
        if (i == 0 && plain)
            *plain = renderer;
        skin->setActive(i == 0);
        skins.push_back(skin);
    }
    return skins;
}

engine::GameObject* addHiddenChild(engine::GameObject* head, const char* name, glm::vec3 at, float size,
                                   engine::PrimitiveShape shape, glm::vec4 color, const char* style) {
    engine::GameObject* g = engine::GameObject::create(name, head);
    g->transform().setLocalPosition(at);
    g->transform().setLocalScale(size);
    addLook(g, shape, engine::Material::make(name, color), style);
    g->setActive(false);
    return g;
}

HeadEffects addCrownAndSpeedFx(engine::GameObject* head) {
    HeadEffects fx;
    fx.crown = addHiddenChild(head, "Crown", {0.f, 0.07f, 0.f}, 0.035f, engine::PrimitiveShape::Cone,
                              {1.f, 0.82f, 0.1f, 1.f}, "crown");
    fx.speedFX = addHiddenChild(head, "SpeedFX", {0.f, 0.025f, -0.04f}, 0.05f, engine::PrimitiveShape::Cone,
                                {0.6f, 0.9f, 1.f, 0.7f}, "fx_speed");
    return fx;
}

engine::GameObject* buildTailPart(const TailPartLook& look) {
    engine::GameObject* part = engine::GameObject::create(look.name);
    part->setLayer(look.layer);
    part->setTag(look.tag);
    auto* pooled = part->addComponent<PoolObject>();
    pooled->type = PoolObject::ePoolObjType::snakePart;
    auto* collider = part->addComponent<engine::SphereCollider>();
    collider->isTrigger = look.colliderIsTrigger;
    // Segments are what rays hit; the food and power-ups they brush past mean
    // nothing to them, and a thousand of them move every step.
    collider->queryOnly = true;
    collider->setRadius(look.colliderRadius);
    collider->setCenter(glm::vec3(0.f, look.colliderHeight, 0.f));
    auto* tailPart = part->addComponent<ActorTailPart>();
    engine::MeshRenderer* plain = nullptr;
    tailPart->skins = addSkins(part, look.skinSize, look.skinHeight, look.plainMaterial, look.skinColour,
                               &plain, engine::LookRole::Plain);
    // Only skin 0 takes a swapped material; the custom skins keep their own pictures. The two
    // lists run in parallel, renderer by renderer, so they must stay the same length.
    tailPart->renderersToSwapMaterial = {plain};
    tailPart->materialIndex = {0};
    return part;
}

Head beginHead(const HeadLook& look) {
    Head out;
    out.head = engine::GameObject::create(look.name);
    out.head->setTag(look.tag);
    out.head->setLayer(look.layer);
    out.head->transform().setLocalScale(look.scale);
    out.agent = out.head->addComponent<engine::PathAgent>();
    out.agent->updateRotation = look.agentTurns;
    out.agent->groundMask = look.groundMask;
    out.agent->radius = look.agentRadius;
    // The turn speed matters only when the agent rotates the head, so a look with agentTurns false
    // may leave it unset.
    if (look.agentTurns)
        out.agent->setRotationSpeed(look.agentTurnDegreesPerSecond);
    return out;
}

// Needs the head object that beginHead stored in out.
void finishHead(const HeadLook& look, Head& out) {
    out.animator = out.head->addComponent<engine::Animator>();
    out.skin = out.head->addComponent<ActorSkin>();
    // The height follows the size: a bot's headSize of 0.055 puts the sphere's centre at 0.0231
    // local, or 0.231 units at its scale of 10. This call also fills out.plain, so it must come
    // before the blender is given its renderer.
    out.skin->skins = addSkins(out.head, look.headSize, look.headSize * 0.42f, look.plainMaterial,
                               look.skinColour, &out.plain, engine::LookRole::WormHead);
    out.skin->setActiveSkin(out.skin->skins.front());
    out.blender = out.head->addComponent<ColorBlender>();
    out.blender->renderer = out.plain;
    out.blender->materialIndex = 0;
}

} // namespace worm_looks
