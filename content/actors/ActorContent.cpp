#include "content/actors/ActorContent.h"

#include "actors/ActorMaterialsController.h"
#include "actors/ActorSkin.h"
#include "actors/ActorTailPart.h"
#include "actors/CameraController.h"
#include "actors/CameraFOVScaler.h"
#include "actors/ColorBlender.h"
#include "actors/DefaultColorsRestorer.h"
#include "actors/EatingReach.h"
#include "actors/Player.h"
#include "actors/SnakeTail.h"
#include "actors/WormsMaterialsSO.h"
#include "config/LevelScaleController.h"
#include "content/LevelLinks.h"
#include "content/actors/ActorTuning.h"
#include "content/scenes/LevelScene.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"
#include "platform/core/World.h"
#include "config/GameSettings.h"
#include "actors/SkinsController.h"

using namespace actor_tuning;

namespace {

const char* skinName(int index) {
    static const char* names[] = {"defaultColored", "cat",     "creature", "icecream", "scaryface", "rabbit",
                                  "pigeon",         "vampire", "hotdog",   "cloud",    "skull"};
    return index >= 0 && index < SkinsController::kSkinNameCount ? names[index] : "unknown";
}

engine::MaterialPtr pictureMaterial(const std::string& name, const glm::vec4& color, const std::string& picture) {
    engine::MaterialPtr m = engine::Material::make(name, color);
    m->picture = picture;
    return m;
}

engine::MeshRenderer* addLook(engine::GameObject* object, engine::PrimitiveShape shape, engine::MaterialPtr material,
                              const std::string& style = {}) {
    auto* renderer = object->addComponent<engine::MeshRenderer>();
    renderer->shape = shape;
    renderer->style = style;
    renderer->sharedMaterials.push_back(std::move(material));
    return renderer;
}

// One child per skin under parent, each a sphere of the given local size at
// the given height; skin 0 (the plain look) is the first and the only one
// shown. Returns the skin objects; *plain receives skin 0's renderer.
std::vector<engine::GameObject*> addSkins(engine::GameObject* parent, float size, float height,
                                          const engine::MaterialPtr& plainMaterial, engine::MeshRenderer** plain) {
    std::vector<engine::GameObject*> skins;
    for (int i = 0; i < SkinsController::kSkinNameCount; ++i) {
        engine::GameObject* skin = engine::GameObject::create(std::string("Skin_") + skinName(i), parent);
        skin->transform().setLocalPosition(glm::vec3(0.f, height, 0.f));
        skin->transform().setLocalScale(size);
        engine::MaterialPtr material =
            i == 0 ? plainMaterial
                   : pictureMaterial(std::string("Skin_") + skinName(i), glm::vec4(1.f), std::string("skin_") + skinName(i));
        engine::MeshRenderer* renderer =
            addLook(skin, engine::PrimitiveShape::Sphere, material, std::string("skin_") + skinName(i));
        if (i == 0 && plain) *plain = renderer;
        skin->setActive(i == 0);
        skins.push_back(skin);
    }
    return skins;
}

engine::GameObject* buildDigOutFx() {
    engine::GameObject* fx = engine::GameObject::create("DigOutFx");
    engine::GameObject* ring = engine::GameObject::create("Ring", fx);
    ring->transform().setLocalScale(glm::vec3(1.2f, 0.1f, 1.2f));
    addLook(ring, engine::PrimitiveShape::Torus, engine::Material::make("DigOutFx", {0.45f, 0.3f, 0.15f, 1.f}),
            "fx_dig_out");
    return fx;
}

engine::GameObject* buildBodyPart() {
    engine::GameObject* segment = engine::GameObject::create("BodyPart");
    segment->setLayer(kPlayerLayer);
    segment->setTag(SnakeTail::kSegmentTag);
    auto* pooled = segment->addComponent<PoolObject>();
    pooled->type = PoolObject::ePoolObjType::snakePart;
    auto* collider = segment->addComponent<engine::SphereCollider>();
    collider->radius = kSegmentColliderRadiusLocal;
    // The collider reaches down to the surface line, where the other worms'
    // contact rays run (they are cast from a worm's position on the surface).
    collider->center = glm::vec3(0.f, kSegmentColliderHeightLocal, 0.f);
    auto* part = segment->addComponent<ActorTailPart>();
    engine::MeshRenderer* plain = nullptr;
    part->skins = addSkins(segment, kSegmentSizeLocal, kSegmentHeightLocal,
                           engine::Material::make("Segment_Plain", {0.9f, 0.9f, 0.9f, 1.f}), &plain);
    part->renderersToSwapMaterial = {plain};
    part->materialIndex = {0};
    return segment;
}

struct FoodLook {
    const char* name;
    glm::vec4 color;
    engine::PrimitiveShape shape;
};

engine::GameObject* buildFood(const FoodLook& look) {
    // A food point's size is its scale: the template stays at scale one.
    engine::GameObject* food = engine::GameObject::create(look.name);
    food->setTag("Point");
    food->setLayer(kFoodLayer);
    auto* pooled = food->addComponent<PoolObject>();
    pooled->type = PoolObject::ePoolObjType::point;
    auto* collider = food->addComponent<engine::SphereCollider>();
    collider->radius = kFoodColliderRadius;
    // Food floats above the surface; its collider sits lower, across the
    // surface line, so that the bots' sighting rays find it.
    collider->center = glm::vec3(0.f, kFoodColliderHeightLocal, 0.f);
    engine::GameObject* body = engine::GameObject::create("Look", food);
    body->transform().setLocalScale(kFoodColliderRadius * 2.f);
    addLook(body, look.shape, engine::Material::make(std::string("Food_") + look.name, look.color),
            std::string("food_") + look.name);
    pooled->bounceBody = body; // the look bobs, the collider stays still
    return food;
}

engine::GameObject* buildPlayerWorm() {
    engine::GameObject* head = engine::GameObject::create("Player");
    head->setTag("PlayerHead");
    head->setLayer(kPlayerLayer);
    head->transform().setLocalScale(kWormScale);

    auto* agent = head->addComponent<engine::PathAgent>();
    agent->updateRotation = false;
    agent->groundMask = engine::layerBit(kLevelLayer);
    agent->radius = kAgentRadius;

    // The deadly head: what the other worms' contact rays hit, as large as a
    // bot's head. The eating reach is a child of its own (below), so that
    // only the reach grows with the magnet.
    auto* deadly = head->addComponent<engine::SphereCollider>();
    deadly->radius = kDeadlyHeadRadiusLocal;
    deadly->center = glm::vec3(0.f, kEatTriggerHeightLocal, 0.f);
    engine::GameObject* reach = engine::GameObject::create("EatingReach", head);
    reach->setLayer(kEatingReachLayer);
    auto* eat = reach->addComponent<engine::SphereCollider>();
    eat->isTrigger = true;
    eat->radius = kEatTriggerRadiusLocal;
    eat->center = glm::vec3(0.f, kEatTriggerHeightLocal, 0.f);

    auto* animator = head->addComponent<engine::Animator>();
    auto* skin = head->addComponent<ActorSkin>();
    engine::MeshRenderer* plain = nullptr;
    skin->skins = addSkins(head, kHeadSizeLocal, kHeadSizeLocal * 0.42f,
                           engine::Material::make("Head_Plain", {0.9f, 0.9f, 0.9f, 1.f}), &plain);
    skin->setActiveSkin(skin->skins.front());

    auto* blender = head->addComponent<ColorBlender>();
    blender->renderer = plain;
    blender->materialIndex = 0;

    auto child = [head](const char* name, glm::vec3 at, float size, engine::PrimitiveShape shape, glm::vec4 color,
                        const char* style) {
        engine::GameObject* g = engine::GameObject::create(name, head);
        g->transform().setLocalPosition(at);
        g->transform().setLocalScale(size);
        addLook(g, shape, engine::Material::make(name, color), style);
        g->setActive(false);
        return g;
    };
    engine::GameObject* helmet = child("Helmet", {0.f, 0.04f, 0.f}, 0.07f, engine::PrimitiveShape::Sphere,
                                       {0.75f, 0.78f, 0.85f, 0.6f}, "helmet");
    engine::GameObject* crown = child("Crown", {0.f, 0.07f, 0.f}, 0.035f, engine::PrimitiveShape::Cone,
                                      {1.f, 0.82f, 0.1f, 1.f}, "crown");
    engine::GameObject* speed = child("SpeedFX", {0.f, 0.025f, -0.04f}, 0.05f, engine::PrimitiveShape::Cone,
                                      {0.6f, 0.9f, 1.f, 0.7f}, "fx_speed");

    auto* player = head->addComponent<Player>();
    linkPlayer();
    reach->addComponent<EatingReach>()->owner = player;
    player->eatTrigger = eat;
    player->helmetForSecondLife = helmet;
    player->_crown = crown;
    player->speedFX = speed;
    player->_animator = animator;
    player->skinManager = skin;
    player->_colorBlender = blender;
    player->renderersToSwapMaterials = {plain};
    player->materialIndex = {0};
    player->_detectCollisionsRange = kContactReach;
    player->raycastMask = ~0u << kFirstBotLayer;
    player->digMask = engine::layerBit(kLevelLayer);
    if (const engine::Template* fx = engine::TemplateRegistry::find(kDigOutFxTemplate)) player->digOutFx = *fx;
    player->controlSens = kControlSens;
    player->rotationSpeed = kRotationSpeed;
    player->raycastRange = kRaycastRange;
    player->ai = agent;
    return head;
}

// The default food's colour (the golden points every level starts with).
constexpr glm::vec4 kFoodColour{1.f, 0.85f, 0.2f, 1.f};

struct ColourEntry {
    const char* name;
    glm::vec4 color;
};

const std::vector<ColourEntry>& colourEntries() {
    static const std::vector<ColourEntry> entries = {
        {"Worm_Red", {0.92f, 0.16f, 0.18f, 1.f}},      {"Worm_Orange", {1.f, 0.55f, 0.05f, 1.f}},
        {"Worm_Yellow", {0.55f, 0.55f, 0.05f, 1.f}},      {"Worm_Lime", {0.6f, 0.95f, 0.12f, 1.f}},
        {"Worm_Green", {0.1f, 0.7f, 0.25f, 1.f}},      {"Worm_Teal", {0.05f, 0.7f, 0.65f, 1.f}},
        {"Worm_Cyan", {0.2f, 0.9f, 1.f, 1.f}},         {"Worm_Blue", {0.15f, 0.35f, 0.95f, 1.f}},
        {"Worm_Navy", {0.1f, 0.12f, 0.45f, 1.f}},      {"Worm_Purple", {0.55f, 0.2f, 0.85f, 1.f}},
        {"Worm_Magenta", {0.95f, 0.2f, 0.75f, 1.f}},   {"Worm_Pink", {1.f, 0.6f, 0.75f, 1.f}},
        {"Worm_Brown", {0.5f, 0.3f, 0.12f, 1.f}},      {"Worm_White", {0.96f, 0.96f, 0.96f, 1.f}},
        {"Worm_Black", {0.1f, 0.1f, 0.1f, 1.f}},       {"Worm_Gold", {0.7f, 0.45f, 0.15f, 1.f}},
    };
    return entries;
}

// The colour-blind-safe palette, in the order of the entries above: sixteen
// colours picked to stay apart from each other and from the food under
// protanopia, deuteranopia and tritanopia (dark and light shades do much of
// the work, since hue alone cannot tell sixteen worms apart for everyone).
const std::vector<glm::vec4>& safeColours() {
    static const std::vector<glm::vec4> colours = {
        {0.833f, 0.000f, 0.000f, 1.f}, {0.667f, 0.333f, 0.333f, 1.f}, {0.833f, 1.000f, 1.000f, 1.f},
        {0.000f, 0.667f, 0.500f, 1.f}, {0.167f, 0.333f, 0.333f, 1.f}, {0.333f, 0.500f, 0.500f, 1.f},
        {0.833f, 0.833f, 1.000f, 1.f}, {0.500f, 0.333f, 1.000f, 1.f}, {0.000f, 0.000f, 0.167f, 1.f},
        {0.333f, 0.000f, 0.667f, 1.f}, {0.500f, 0.167f, 0.167f, 1.f}, {0.667f, 0.667f, 0.833f, 1.f},
        {0.167f, 0.000f, 0.000f, 1.f}, {0.500f, 0.500f, 0.667f, 1.f}, {0.167f, 0.167f, 0.333f, 1.f},
        {0.333f, 0.333f, 0.500f, 1.f},
    };
    return colours;
}

} // namespace

void registerActorTemplates() {
    if (engine::TemplateRegistry::has(kPlayerWormTemplate)) return;
    engine::TemplateRegistry::add(engine::Template(kDigOutFxTemplate, buildDigOutFx));
    engine::TemplateRegistry::add(engine::Template(kBodyPartTemplate, buildBodyPart));
    static const FoodLook foods[] = {
        {"spherePoint", kFoodColour, engine::PrimitiveShape::Sphere},
        {"berry", {0.85f, 0.1f, 0.35f, 1.f}, engine::PrimitiveShape::Sphere},
        {"pumpkin", {1.f, 0.5f, 0.05f, 1.f}, engine::PrimitiveShape::Sphere},
        {"watermelon", {0.2f, 0.65f, 0.2f, 1.f}, engine::PrimitiveShape::Sphere},
    };
    for (const FoodLook& look : foods)
        engine::TemplateRegistry::add(engine::Template(look.name, [look] { return buildFood(look); }));
    engine::TemplateRegistry::add(engine::Template(kPlayerWormTemplate, buildPlayerWorm));
}

std::shared_ptr<WormsMaterialsSO> wormColours() {
    static std::shared_ptr<WormsMaterialsSO> colours = [] {
        auto so = std::make_shared<WormsMaterialsSO>();
        so->name = "WormsMaterials";
        for (const ColourEntry& entry : colourEntries())
            so->materials.push_back(engine::Material::make(entry.name, entry.color));
        return so;
    }();
    return colours;
}

std::vector<glm::vec4> wormPalette(bool safe) {
    std::vector<glm::vec4> out;
    const std::vector<ColourEntry>& entries = colourEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        out.push_back(safe && i < safeColours().size() ? safeColours()[i] : entries[i].color);
    return out;
}

glm::vec4 foodColour() { return kFoodColour; }

std::vector<glm::vec4> wormColoursFor(const std::vector<engine::MaterialPtr>& materials, bool safe) {
    const std::vector<glm::vec4> palette = wormPalette(safe);
    const std::vector<ColourEntry>& entries = colourEntries();
    std::vector<glm::vec4> colours;
    for (const engine::MaterialPtr& m : materials) {
        glm::vec4 colour = m ? m->color : glm::vec4(1.f);
        for (size_t i = 0; i < entries.size(); ++i)
            if (m && m->name == entries[i].name) colour = palette[i];
        colours.push_back(colour);
    }
    return colours;
}

std::vector<glm::vec4> wormColourDefaults() {
    return wormColoursFor(wormColours()->materials, GameSettings::SafePalette());
}

void applyWormPalette(bool safe) {
    const std::vector<glm::vec4> colours = wormColoursFor(wormColours()->materials, safe);
    const std::vector<engine::MaterialPtr>& materials = wormColours()->materials;
    for (size_t i = 0; i < materials.size() && i < colours.size(); ++i)
        if (materials[i]) materials[i]->color = colours[i];
    // The level's restorer puts these colours back when the level ends.
    if (engine::World* world = engine::World::currentOrNull())
        for (DefaultColorsRestorer* restorer : world->findObjectsOfType<DefaultColorsRestorer>())
            restorer->defaultAlbedosOfThatMaterials = wormColoursFor(restorer->changingSharedMaterials, safe);
}

LevelActorObjects addPlayerToLevel(const LevelSceneObjects& level, const std::string& sceneName) {
    (void)sceneName;
    registerActorTemplates();
    LevelActorObjects out;
    GameSettings::applyPalette = applyWormPalette;
    applyWormPalette(GameSettings::SafePalette());

    // Colours and skins first: the player dresses itself at its first frame.
    engine::GameObject* looks = engine::GameObject::create("WormLooks");
    auto* restorer = looks->addComponent<DefaultColorsRestorer>();
    restorer->changingSharedMaterials = wormColours()->materials;
    restorer->defaultAlbedosOfThatMaterials = wormColourDefaults();
    out.colours = looks->addComponent<ActorMaterialsController>();
    out.colours->materialsSO = wormColours();
    if (level.level)
        if (auto* renderer = level.level->getComponent<engine::MeshRenderer>())
            out.colours->thisLevelMainMaterial = renderer->sharedMaterial();
    out.skins = looks->addComponent<SkinsController>();
    out.skins->totalSkinsAmount = SkinsController::kSkinNameCount;

    // The pools (after the level manager, whose tuning they read).
    engine::GameObject* poolObject = engine::GameObject::create("ObjectPooler");
    out.pool = poolObject->addComponent<ObjectPooler>();
    linkPools();
    // Published at once, so that level parts built after this one can add
    // their PoolInfo entries before the pools are made.
    ObjectPooler::Instance = out.pool;
    for (const char* name : kFoodTemplateNames)
        if (const engine::Template* food = engine::TemplateRegistry::find(name)) out.pool->pointsPrefabs.push_back(*food);
    const engine::Template* defaultFood = engine::TemplateRegistry::find("spherePoint");
    out.pool->pools.push_back(PoolInfo{ObjectPooler::kPoints, defaultFood ? *defaultFood : engine::Template{},
                                       kPointsPoolSize, true});
    if (const engine::Template* segment = engine::TemplateRegistry::find(kBodyPartTemplate))
        out.pool->pools.push_back(PoolInfo{ObjectPooler::kBodyParts, *segment, kBodyPartsPoolSize, false});

    // The player at the spawn point, its tail under it.
    const engine::Template* worm = engine::TemplateRegistry::find(kPlayerWormTemplate);
    engine::GameObject* head = nullptr;
    if (worm) {
        const glm::vec3 at = level.spawnPoint ? level.spawnPoint->transform().position() : glm::vec3(0.f);
        head = worm->instantiate(at, glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (head) {
        out.player = head->getComponent<Player>();
        engine::GameObject* tailObject = engine::GameObject::create("PlayerTail", head);
        out.tail = tailObject->addComponent<SnakeTail>();
        out.tail->_snakeHead = &head->transform();
        out.tail->bodyPartDiametr = kBodyPartDiametr;
        if (level.scaleController) level.scaleController->player = &head->transform();
    }

    // The camera rig on the level's main camera.
    if (level.camera) {
        engine::GameObject& cam = level.camera->gameObject();
        out.cameraController = cam.addComponent<CameraController>();
        linkCamera();
        out.cameraController->levelCenterPoint = level.level ? &level.level->transform() : nullptr;
        out.cameraController->height = kCameraHeight;
        out.cameraController->maxHeight = kCameraMaxHeight;
        out.cameraController->distance = kCameraDistance;
        out.cameraController->damping = kCameraDamping;
        out.cameraController->rotationDamping = kCameraRotationDamping;
        auto* fov = cam.addComponent<CameraFOVScaler>();
        fov->referenceResolution = {1080.f, 1920.f};
        fov->widthToHeight = 0.f;
        fov->landscapeWidthToHeight = kCameraLandscapeWidthToHeight;
        if (out.player) out.player->cam = level.camera;
    }

    // The food.
    engine::GameObject* generatorObject = engine::GameObject::create("PointsGenerator");
    out.pointsGenerator = generatorObject->addComponent<PointsGenerator>();
    out.pointsGenerator->_collider = level.level ? level.level->getComponent<engine::MeshCollider>() : nullptr;
    out.pointsGenerator->_groundMask = engine::layerBit(kLevelLayer);
    return out;
}
