/*
 * Gives some levels an extra mode chosen by scene name: a food cloud that orbits the level object,
 * or preys that crawl on it. addLevelModeToLevel is the way in: it registers both templates, sorts
 * the scene into a kind, then sets the matching switch on the points generator. For a prey level
 * it only queues a pool, while for a cloud level it instantiates the single cloud at once and
 * returns its CloudBot. The build functions run through the templates, so the objects' tuning is
 * set there and only what depends on the level is set afterwards.
 */
#include "content/bots/LevelModeContent.h"

#include <algorithm>

#include "actors/ActorMaterialsController.h"
#include "actors/ActorTailPart.h"
#include "bots/Bot.h"
#include "bots/CloudBot.h"
#include "bots/PreyBot.h"
#include "bots/PreyHealthBar.h"
#include "content/actors/ActorContent.h"
#include "content/actors/ActorTuning.h"
#include "content/actors/WormLooks.h"
#include "content/bots/LevelModeTuning.h"
#include "content/scenes/LevelScene.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/geometry/MeshTools.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"

using namespace level_mode_tuning;
using worm_looks::addLook;

namespace {

// The root stays unscaled and the child carries the stretch. The box collider sits on the root
// with the same three sizes, so scaling the root as well would apply them twice.
engine::GameObject* buildCloud() {
    engine::GameObject* cloud = engine::GameObject::create(kCloudTemplate);
    cloud->setLayer(kCloudLayer);
    auto* box = cloud->addComponent<engine::BoxCollider>();
    box->setSize(glm::vec3(kCloudSizeX, kCloudSizeY, kCloudSizeZ));

    engine::GameObject* look = engine::GameObject::create("Look", cloud);
    look->setLayer(kCloudLayer);
    look->transform().setLocalScale(glm::vec3(kCloudSizeX, kCloudSizeY, kCloudSizeZ));
    // Its own material: the fade changes this cloud's alpha only.
    engine::MaterialPtr material = engine::Material::make("FoodCloud", {0.97f, 0.98f, 1.f, 1.f});
    engine::MeshRenderer* renderer = addLook(look, engine::PrimitiveShape::Sphere, material, "raincloud");

    // The renderer made above is passed on below because it sits on the child, not on the object
    // that holds CloudBot.
    auto* bot = cloud->addComponent<CloudBot>();
    bot->playOnStart = true;
    bot->speed = {kCloudSpeedMin, kCloudSpeedMax};
    bot->speedChangeDelay = {kCloudSpeedChangeDelayMin, kCloudSpeedChangeDelayMax};
    bot->rotationChangeDelay = {kCloudAxisChangeDelayMin, kCloudAxisChangeDelayMax};
    bot->spawnCount = kCloudSpawnCount;
    bot->spawnDelay = {kCloudSpawnDelayMin, kCloudSpawnDelayMax};
    bot->transitionDuration = kCloudTransitionDuration;
    // The curve starts at 0 and ends at 1, with both time and value in that range, so
    // transitionDuration alone sets how long a transition lasts.
    bot->transitionCurve = engine::AnimationCurve::easeInOut(0.f, 0.f, 1.f, 1.f);
    bot->renderer = renderer;
    bot->checkRadius = kCloudCheckRadius;
    bot->alpha = kCloudFadedAlpha;
    bot->fadeDuration = kCloudFadeDuration;
    // The axis keeps a y of 0: the orbit turns about axes in the cloud's own
    // horizontal plane, so it swings over the whole object.
    bot->axis = glm::vec3(1.f, 0.f, 0.f);
    return cloud;
}

// The collider, agent and PreyBot share the root, with the look and the health bar as children, so
// both follow wherever the root goes.
engine::GameObject* buildPrey() {
    engine::GameObject* prey = engine::GameObject::create(kPreyTemplate);
    prey->setLayer(kPreyLayer);
    auto* pooled = prey->addComponent<PoolObject>();
    pooled->type = PoolObject::ePoolObjType::prey;

    auto* agent = prey->addComponent<engine::PathAgent>();
    agent->groundMask = engine::layerBit(actor_tuning::kLevelLayer);
    agent->radius = kPreyRadius;
    // With both updates off, the agent does not write the prey's place or heading; it still needs
    // its ground mask and radius.
    agent->updatePosition = false;
    agent->updateRotation = false;

    auto* collider = prey->addComponent<engine::SphereCollider>();
    collider->isTrigger = true;
    collider->setRadius(kPreyColliderRadius);
    collider->setCenter(glm::vec3(0.f, kPreyColliderHeight, 0.f));

    engine::GameObject* look = engine::GameObject::create("Look", prey);
    look->setLayer(kPreyLayer);
    look->transform().setLocalScale(kPreyLookSize);
    // The lift is 0.3 of the size, less than a sphere's half, so a sphere of size 1 would reach
    // 0.2 below the prey's origin and sit slightly sunk in the surface.
    look->transform().setLocalPosition(glm::vec3(0.f, kPreyLookSize * 0.3f, 0.f));
    addLook(look, engine::PrimitiveShape::Sphere, engine::Material::make("Prey", preyColour()),
            "prey_beetle");

    auto* bot = prey->addComponent<PreyBot>();
    bot->health = kPreyHealth;
    bot->speed = kPreySpeed;
    bot->angularSpeed = kPreyAngularSpeed;
    bot->decisionDelay = kPreyDecisionDelay;
    bot->rotateChance = kPreyRotateChance;
    bot->rotateDelay = kPreyRotateDelay;
    bot->rotateMaxAngle = kPreyRotateMaxAngle;
    // The player and its tail (9), every bot and its tail (11 and up).
    bot->touchMask = engine::layerBit(actor_tuning::kPlayerLayer) | (~0u << actor_tuning::kFirstBotLayer);

    // The health bar: a canvas over the prey, hidden (nothing damages a prey).
    engine::GameObject* bar = engine::GameObject::create("HealthBar", prey);
    bar->setLayer(kPreyLayer);
    bar->transform().setLocalPosition(glm::vec3(0.f, 0.8f, 0.f));
    // Shrinks canvas units to world size: 100 of them make one unit as long as the prey itself is
    // unscaled.
    bar->transform().setLocalScale(0.01f);
    auto* canvas = bar->addComponent<engine::Canvas>();
    canvas->sortingOrder = -1;
    auto* group = bar->addComponent<engine::CanvasGroup>();
    // Zero alpha hides the bar while its object stays active, unlike the skins, which are hidden
    // by setActive.
    group->alpha = 0.f;
    group->interactable = false;
    auto* fill = bar->addComponent<engine::Image>();
    fill->type = engine::ImageType::Filled;
    fill->fillDirection = engine::FillDirection::LeftToRight;
    fill->color = glm::vec4(0.3f, 0.9f, 0.3f, 1.f);
    // Added last because it is given the canvas, group and fill made just before.
    auto* health = bar->addComponent<PreyHealthBar>();
    health->lookAtCamera = true;
    health->transitionDuration = 0.25f;
    health->foreground = fill;
    health->canvas = canvas;
    health->group = group;
    return prey;
}

// The cloud's orbit radius on a level object (before the level scale).
float cloudDistanceFor(const std::string& sceneName) {
    // Half the largest extent stands in for the object's radius, so an extent of 4 gives 2 plus
    // the height over the object. Using the largest side leaves clearance on a long or flat mesh
    // too. The mesh pointer is dereferenced unchecked, so the scene name must be one that
    // levelMeshFor knows.
    const engine::MeshBounds bounds = engine::computeBounds(*levelMeshFor(sceneName));
    return bounds.largestExtent() * 0.5f + kCloudHeightOverObject;
}

// No trigger contact involves the cloud or a prey: they are found by queries only.
void keepOutOfContacts() {
    engine::CollisionWorld& physics = engine::Physics::get().collisionWorld();
    // Covers all 32 layers, the two layers' own pairs included, so preys do not make contacts with
    // each other either.
    for (uint32_t other = 0; other < 32; ++other) {
        physics.setLayersInteract(kCloudLayer, other, false);
        physics.setLayersInteract(kPreyLayer, other, false);
    }
}

} // namespace

// The names are compared whole and case-sensitively with the scene's name, so a renamed scene
// falls back to a plain level without any error.
const std::vector<std::string>& cloudLevelSceneNames() {
    // The saucer flies among the clouds; the floating island lives in them.
    static const std::vector<std::string> names = {"UFO_abstract", "Island_abstract"};
    return names;
}

const std::vector<std::string>& preyLevelSceneNames() {
    // Ants on the pizza; beetles on the tree stump.
    static const std::vector<std::string> names = {"PizzaFlat_abstract", "Stump_abstract"};
    return names;
}

// The cloud list is asked first, so a name put in both lists would count as a cloud level.
// "Stump_abstract" misses that list, is found in the second and gives prey; a name in neither
// gives plain.
LevelKind levelKindOf(const std::string& sceneName) {
    auto has = [&sceneName](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), sceneName) != names.end();
    };
    if (has(cloudLevelSceneNames()))
        return LevelKind::cloud;
    if (has(preyLevelSceneNames()))
        return LevelKind::prey;
    return LevelKind::plain;
}

void registerLevelModeTemplates() {
    // The cloud template answers for both, since the two are added together. Registering the cloud
    // anywhere else first would leave the prey template out.
    if (engine::TemplateRegistry::has(kCloudTemplate))
        return;
    engine::TemplateRegistry::add(engine::Template(kCloudTemplate, buildCloud));
    engine::TemplateRegistry::add(engine::Template(kPreyTemplate, buildPrey));
}

// The result is null on plain and prey levels and when no cloud could be made, so callers must
// check it. The generator, colours and pool pointers may each be null; the step that needs one is
// then skipped.
CloudBot* addLevelModeToLevel(const LevelSceneObjects& level, const LevelActorObjects& actors,
                              const std::string& sceneName) {
    (void)level;
    // The templates are there on every level (the debug give lends preys).
    registerLevelModeTemplates();
    const LevelKind kind = levelKindOf(sceneName);
    if (kind == LevelKind::plain)
        return nullptr;
    keepOutOfContacts();
    PointsGenerator* generator = actors.pointsGenerator;

    if (kind == LevelKind::prey) {
        if (generator)
            generator->genocideMode = true;
        // The preys are food too: no worm wears their red.
        if (ActorMaterialsController* colours = actors.colours)
            colours->foodColours.push_back(preyColour());
        if (ObjectPooler* pool = actors.pool)
            if (const engine::Template* prey = engine::TemplateRegistry::find(kPreyTemplate))
                pool->pools.push_back(PoolInfo{ObjectPooler::kPreys, *prey, kPreysPoolSize, true});
        return nullptr;
    }

    // Only cloud levels get this far, as the other two kinds have returned.
    if (generator)
        generator->cloudSpawnerMode = true;
    const engine::Template* cloudTemplate = engine::TemplateRegistry::find(kCloudTemplate);
    if (!cloudTemplate)
        return nullptr;
    const float distance = cloudDistanceFor(sceneName);
    // Above the object's top; StartMoving keeps that direction.
    engine::GameObject* cloud =
        cloudTemplate->instantiate(glm::vec3(0.f, distance, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!cloud)
        return nullptr;
    CloudBot* bot = cloud->getComponent<CloudBot>();
    // The starting distance must match the height used for the instantiation above, and the centre
    // is the origin that height is measured from; change them together.
    if (bot) {
        bot->startCenter = glm::vec3(0.f);
        bot->startDistance = distance;
    }
    return bot;
}
