/*
 * Builds the player's side of a level and owns the colours of worms and food. addPlayerToLevel
 * drives it: it registers the templates, applies the palette, then creates the colour and skin
 * controllers, the pools, the player with its tail, the camera rig and the food generator, in that
 * order because later steps use earlier ones. Templates wrap the build functions, and the pools
 * and the player are made from them by name. Worm colours live in one shared set of materials
 * whose entries are recognised by name, so a palette change recolours them in place even after the
 * list was shuffled.
 */
#include "content/actors/ActorContent.h"

#include "actors/ActorMaterialsController.h"
#include "actors/ActorSkin.h"
#include "actors/CameraController.h"
#include "actors/CameraFOVScaler.h"
#include "actors/ColorBlender.h"
#include "actors/DefaultColorsRestorer.h"
#include "actors/EatingReach.h"
#include "actors/Player.h"
#include "actors/SkinsController.h"
#include "actors/SnakeTail.h"
#include "actors/WormsMaterialsSO.h"
#include "config/GameSettings.h"
#include "config/LevelScaleController.h"
#include "content/LevelLinks.h"
#include "content/actors/ActorTuning.h"
#include "content/actors/WormLooks.h"
#include "content/scenes/LevelScene.h"
#include "flow/LevelManager.h"
#include "items/ObjectPooler.h"
#include "items/PointsGenerator.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"

using namespace actor_tuning;
using worm_looks::addLook;

namespace {

// The player's custom skins are drawn in their own pictures on a white material.
glm::vec4 whiteSkin(int) {
    return glm::vec4(1.f);
}

// The torus is squashed to a flat ring, 1.2 across the ground and 0.1 in height. The scaling sits
// on the child, so the root keeps scale one and can be placed or scaled freely.
engine::GameObject* buildDigOutFx() {
    engine::GameObject* fx = engine::GameObject::create("DigOutFx");
    engine::GameObject* ring = engine::GameObject::create("Ring", fx);
    ring->transform().setLocalScale(glm::vec3(1.2f, 0.1f, 1.2f));
    addLook(ring, engine::PrimitiveShape::Torus,
            engine::Material::make("DigOutFx", {0.45f, 0.3f, 0.15f, 1.f}), "fx_dig_out");
    return fx;
}

// Sizes are in the worm's own units. At the scale of 10 the collider has a radius of 0.2 around a
// point 0.1 above the surface, so it spans from 0.1 below to 0.3 above. It is solid, not a
// trigger.
engine::GameObject* buildBodyPart() {
    // The collider reaches down to the surface line, where the other worms'
    // contact rays run (they are cast from a worm's position on the surface).
    return worm_looks::buildTailPart(
        {.name = "BodyPart",
         .tag = SnakeTail::kSegmentTag,
         .layer = kPlayerLayer,
         .colliderRadius = kSegmentColliderRadiusLocal,
         .colliderHeight = kSegmentColliderHeightLocal,
         .colliderIsTrigger = false,
         .skinSize = kSegmentSizeLocal,
         .skinHeight = kSegmentHeightLocal,
         .plainMaterial = engine::Material::make("Segment_Plain", {0.9f, 0.9f, 0.9f, 1.f}),
         .skinColour = whiteSkin});
}

// The name serves as the template's name, as part of the material's name and as the key of
// foodColourOf, so it has to match an entry of kFoodTemplateNames.
struct FoodLook {
    const char* name;
    glm::vec4 color;
    engine::PrimitiveShape shape;
};

// The root carries the tag, layer, pool data and collider; the visible shape is a child, so it can
// move without them.
engine::GameObject* buildFood(const FoodLook& look) {
    // A food point's size is its scale: the template stays at scale one.
    engine::GameObject* food = engine::GameObject::create(look.name);
    food->setTag("Point");
    food->setLayer(kFoodLayer);
    auto* pooled = food->addComponent<PoolObject>();
    pooled->type = PoolObject::ePoolObjType::point;
    // At scale one the sphere has a radius of 0.15 and its centre 0.25 below the root. For food
    // floating 0.35 above the surface that puts it from 0.05 below to 0.25 above the surface, so a
    // ray along the surface crosses it.
    auto* collider = food->addComponent<engine::SphereCollider>();
    collider->setRadius(kFoodColliderRadius);
    // Food floats above the surface; its collider sits lower, across the
    // surface line, so that the bots' sighting rays find it.
    collider->setCenter(glm::vec3(0.f, kFoodColliderHeightLocal, 0.f));
    engine::GameObject* body = engine::GameObject::create("Look", food);
    // Twice the radius, so the look is 0.3 across, the same width as the collider.
    body->transform().setLocalScale(kFoodColliderRadius * 2.f);
    addLook(body, look.shape, engine::Material::make(std::string("Food_") + look.name, look.color),
            std::string("food_") + look.name);
    pooled->bounceBody = body; // the look bobs, the collider stays still
    return food;
}

// Makes the head with its colliders and effects first and adds the Player last, when everything
// its fields point to exists. The tail is not part of this template; addPlayerToLevel attaches it.
engine::GameObject* buildPlayerWorm() {
    const worm_looks::HeadLook look{.name = "Player",
                                    .tag = "PlayerHead",
                                    .layer = kPlayerLayer,
                                    .scale = kWormScale,
                                    .groundMask = engine::layerBit(kLevelLayer),
                                    .agentRadius = kAgentRadius,
                                    .agentTurns = false,
                                    .agentTurnDegreesPerSecond = 0.f,
                                    .headSize = kHeadSizeLocal,
                                    .plainMaterial =
                                        engine::Material::make("Head_Plain", {0.9f, 0.9f, 0.9f, 1.f}),
                                    .skinColour = whiteSkin};
    // Both are set inside the callback below and read after buildHead returns, which is why the
    // callback captures by reference.
    engine::SphereCollider* eat = nullptr;
    engine::GameObject* reach = nullptr;
    const worm_looks::Head built = worm_looks::buildHead(look, [&](engine::GameObject* head) {
        // The deadly head: what the other worms' contact rays hit, as large
        // as a bot's head. The eating reach is a child of its own, so that
        // only the reach grows with the magnet.
        auto* deadly = head->addComponent<engine::SphereCollider>();
        // In world units a radius of 0.35 around a point 0.25 above the surface. It reaches 0.1
        // below the surface, so contact rays running along the surface meet it.
        deadly->setRadius(kDeadlyHeadRadiusLocal);
        deadly->setCenter(glm::vec3(0.f, kEatTriggerHeightLocal, 0.f));
        reach = engine::GameObject::create("EatingReach", head);
        // A layer apart from the head's: on the player's layer, this larger sphere would be hit by
        // the rays meant for the deadly head.
        reach->setLayer(kEatingReachLayer);
        eat = reach->addComponent<engine::SphereCollider>();
        eat->isTrigger = true;
        eat->setRadius(kEatTriggerRadiusLocal);
        eat->setCenter(glm::vec3(0.f, kEatTriggerHeightLocal, 0.f));
    });
    engine::GameObject* head = built.head;
    engine::GameObject* helmet =
        worm_looks::addHiddenChild(head, "Helmet", {0.f, 0.04f, 0.f}, 0.07f, engine::PrimitiveShape::Sphere,
                                   {0.75f, 0.78f, 0.85f, 0.6f}, "helmet");
    const worm_looks::HeadEffects effects = worm_looks::addCrownAndSpeedFx(head);
    engine::MeshRenderer* plain = built.plain;
    auto* agent = built.agent;

    auto* player = head->addComponent<Player>();
    // Can run before Player::Instance is set, because the links look the player up only when
    // called.
    linkPlayer();
    // The trigger sits on a child object, so it needs this pointer to reach the player it feeds.
    reach->addComponent<EatingReach>()->owner = player;
    player->eatTrigger = eat;
    player->helmetForSecondLife = helmet;
    player->_crown = effects.crown;
    player->speedFX = effects.speedFX;
    player->_animator = built.animator;
    player->skinManager = built.skin;
    player->_colorBlender = built.blender;
    // These two lists go together, one index for each renderer; extend both when the head gets
    // another part to dress.
    player->renderersToSwapMaterials = {plain};
    player->materialIndex = {0};
    player->_detectCollisionsRange = kContactReach;
    // Sets bits 11 to 31 and clears 0 to 10, so the player's contact rays see bots and their tails
    // but not the level (0), its own eating reach (7), food (8), its own head and tail (9) or
    // power-ups (10).
    player->raycastMask = ~0u << kFirstBotLayer;
    player->digMask = engine::layerBit(kLevelLayer);
    // Found only if the effect was registered before the worm is built. Without it the field keeps
    // its default and the rest of the worm is still complete.
    if (const engine::Template* fx = engine::TemplateRegistry::find(kDigOutFxTemplate))
        player->digOutFx = *fx;
    player->controlSens = kControlSens;
    player->rotationSpeed = kRotationSpeed;
    player->raycastRange = kRaycastRange;
    player->ai = agent;
    return head;
}

// The default food's colour (the golden points every level starts with).
constexpr glm::vec4 kFoodColour{1.f, 0.85f, 0.2f, 1.f};
// The ladybirds' red.
constexpr glm::vec4 kPreyColour{0.85f, 0.15f, 0.1f, 1.f};

// Built on first use and kept for the whole run, so references to its entries stay valid. A food
// added here also needs its name in kFoodTemplateNames to reach the pooler.
const std::vector<FoodLook>& foodLooks() {
    static const std::vector<FoodLook> foods = {
        {"spherePoint", kFoodColour, engine::PrimitiveShape::Sphere},
        {"berry", {0.85f, 0.1f, 0.35f, 1.f}, engine::PrimitiveShape::Sphere},
        {"pumpkin", {1.f, 0.5f, 0.05f, 1.f}, engine::PrimitiveShape::Sphere},
        {"watermelon", {0.2f, 0.65f, 0.2f, 1.f}, engine::PrimitiveShape::Sphere},
    };
    return foods;
}

// The name becomes the material's name and is later the only way to recognise the colour, so names
// must be unique.
struct ColourEntry {
    const char* name;
    glm::vec4 color;
};

// The order matters: the safe palette is matched to it by index. Adding, removing or moving an
// entry calls for the same change in safeColours.
const std::vector<ColourEntry>& colourEntries() {
    static const std::vector<ColourEntry> entries = {
        {"Worm_Red", {0.92f, 0.16f, 0.18f, 1.f}},    {"Worm_Orange", {1.f, 0.55f, 0.05f, 1.f}},
        {"Worm_Yellow", {0.55f, 0.55f, 0.05f, 1.f}}, {"Worm_Lime", {0.6f, 0.95f, 0.12f, 1.f}},
        {"Worm_Green", {0.1f, 0.7f, 0.25f, 1.f}},    {"Worm_Teal", {0.05f, 0.7f, 0.65f, 1.f}},
        {"Worm_Cyan", {0.2f, 0.9f, 1.f, 1.f}},       {"Worm_Blue", {0.15f, 0.35f, 0.95f, 1.f}},
        {"Worm_Navy", {0.1f, 0.12f, 0.45f, 1.f}},    {"Worm_Purple", {0.55f, 0.2f, 0.85f, 1.f}},
        {"Worm_Magenta", {0.95f, 0.2f, 0.75f, 1.f}}, {"Worm_Pink", {1.f, 0.6f, 0.75f, 1.f}},
        {"Worm_Brown", {0.5f, 0.3f, 0.12f, 1.f}},    {"Worm_White", {0.96f, 0.96f, 0.96f, 1.f}},
        {"Worm_Black", {0.1f, 0.1f, 0.1f, 1.f}},     {"Worm_Gold", {0.7f, 0.45f, 0.15f, 1.f}},
    };
    return entries;
}

// The colour-blind-safe palette, in the order of the entries above: sixteen
// colours picked to stay apart from each other and from the food under
// protanopia, deuteranopia and tritanopia (dark and light shades do much of
// the work, since hue alone cannot tell sixteen worms apart for everyone).
const std::vector<glm::vec4>& safeColours() {
    // Matched by position, not by likeness. Entry 0, Worm_Red, becomes the dark red {0.833, 0, 0},
    // but entry 13, Worm_White, becomes the greyish {0.5, 0.5, 0.667}, so a material's name does
    // not describe its safe colour.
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
    // The worm is registered last, so finding it means the others are there too. Keep it last, or
    // a later call could return with templates still to add.
    if (engine::TemplateRegistry::has(kPlayerWormTemplate))
        return;
    // Goes in before the worm, whose build function looks this template up.
    engine::TemplateRegistry::add(engine::Template(kDigOutFxTemplate, buildDigOutFx));
    engine::TemplateRegistry::add(engine::Template(kBodyPartTemplate, buildBodyPart));
    // Each lambda keeps its own copy of the look and can be called long after this loop has ended.
    for (const FoodLook& look : foodLooks())
        engine::TemplateRegistry::add(engine::Template(look.name, [look] { return buildFood(look); }));
    engine::TemplateRegistry::add(engine::Template(kPlayerWormTemplate, buildPlayerWorm));
}

// Every caller gets the same object, so recolouring or shuffling its materials shows everywhere
// they are used. The list starts in the order of the entries but need not stay so.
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
    // An entry with no safe counterpart falls back to its normal colour, so the result is as long
    // as the entry list in both palettes.
    for (size_t i = 0; i < entries.size(); ++i)
        out.push_back(safe && i < safeColours().size() ? safeColours()[i] : entries[i].color);
    return out;
}

glm::vec4 foodColour() {
    return kFoodColour;
}

// The name must match exactly, including upper and lower case.
glm::vec4 foodColourOf(const std::string& foodName) {
    for (const FoodLook& look : foodLooks())
        if (foodName == look.name)
            return look.color;
    return kFoodColour;
}

glm::vec4 preyColour() {
    return kPreyColour;
}

// Looks up each material by name, not by position. For a shuffled list of Worm_Navy, Worm_Red the
// safe palette gives {0, 0, 0.167} then {0.833, 0, 0}. Worm colours are taken from the palette,
// not from the material's present colour, so switching back and forth loses nothing.
std::vector<glm::vec4> wormColoursFor(const std::vector<engine::MaterialPtr>& materials, bool safe) {
    const std::vector<glm::vec4> palette = wormPalette(safe);
    const std::vector<ColourEntry>& entries = colourEntries();
    std::vector<glm::vec4> colours;
    for (const engine::MaterialPtr& m : materials) {
        // A null material yields white instead of being skipped, which keeps the result index for
        // index in step with the input.
        glm::vec4 colour = m ? m->color : glm::vec4(1.f);
        for (size_t i = 0; i < entries.size(); ++i)
            if (m && m->name == entries[i].name)
                colour = palette[i];
        colours.push_back(colour);
    }
    return colours;
}

// Follows the order the shared list has now; after a shuffle, an earlier result no longer lines up
// with it.
std::vector<glm::vec4> wormColourDefaults() {
    return wormColoursFor(wormColours()->materials, GameSettings::SafePalette());
}

// Changes the shared materials in place, then updates the current world's restorers and colour
// controllers. With no world only the materials change. Without the restorer step, the end of the
// level would bring back the previous palette.
void applyWormPalette(bool safe) {
    const std::vector<glm::vec4> colours = wormColoursFor(wormColours()->materials, safe);
    const std::vector<engine::MaterialPtr>& materials = wormColours()->materials;
    for (size_t i = 0; i < materials.size() && i < colours.size(); ++i)
        if (materials[i])
            materials[i]->color = colours[i];
    // The level's restorer puts these colours back when the level ends.
    if (engine::World* world = engine::World::currentOrNull())
        for (DefaultColorsRestorer* restorer : world->findObjectsOfType<DefaultColorsRestorer>())
            restorer->defaultAlbedosOfThatMaterials = wormColoursFor(restorer->changingSharedMaterials, safe);
    // The safe palette is kept clear of the food as the colour-blind see it too.
    if (engine::World* world = engine::World::currentOrNull())
        for (ActorMaterialsController* colours : world->findObjectsOfType<ActorMaterialsController>(true))
            colours->foodJudgedUnderColourDeficiencies = safe;
}

// Needs the common level contents to exist already. Pieces that depend on a missing camera or
// template are left out and their fields in the result stay null, so callers should test them.
LevelActorObjects addPlayerToLevel(const LevelSceneObjects& level, const std::string& sceneName) {
    (void)sceneName;
    registerActorTemplates();
    LevelActorObjects out;
    // Hands the settings the function to call for a palette change. The call below it covers this
    // level's start, but the restorer and controller do not exist yet at that point, so they get
    // their palette values separately further down.
    GameSettings::applyPalette = applyWormPalette;
    applyWormPalette(GameSettings::SafePalette());

    // Colours and skins first: the player dresses itself at its first frame.
    engine::GameObject* looks = engine::GameObject::create("WormLooks");
    auto* restorer = looks->addComponent<DefaultColorsRestorer>();
    // The materials and their default colours are paired by index, so both are taken from the same
    // list with no shuffle in between.
    restorer->changingSharedMaterials = wormColours()->materials;
    restorer->defaultAlbedosOfThatMaterials = wormColourDefaults();
    out.colours = looks->addComponent<ActorMaterialsController>();
    out.colours->materialsSO = wormColours();
    out.colours->foodJudgedUnderColourDeficiencies = GameSettings::SafePalette();
    if (level.level)
        if (auto* renderer = level.level->getComponent<engine::MeshRenderer>())
            out.colours->thisLevelMainMaterial = renderer->sharedMaterial();
    // The points of the level are the food the general settings name, as the
    // level manager reads them when it wakes (before this controller; while
    // the scene is built it has not read them yet).
    out.colours->pointsColour = [] {
        // Evaluated when the colour is asked for, not now. With no level manager it uses the
        // default settings' food name, and an unknown name ends as the golden default.
        return foodColourOf(LevelManager::Instance()
                                ? LevelManager::Instance()->GeneralSettings.pointsPrefabName
                                : SettingsSO{}.pointsPrefabName);
    };
    out.skins = looks->addComponent<SkinsController>();
    out.skins->totalSkinsAmount = SkinsController::kSkinNameCount;

    // The pools (after the level manager, whose tuning they read).
    engine::GameObject* poolObject = engine::GameObject::create("ObjectPooler");
    out.pool = poolObject->addComponent<ObjectPooler>();
    linkPools();
    // Published at once, so that level parts built after this one can add
    // their PoolInfo entries before the pools are made.
    ObjectPooler::Instance = out.pool;
    // Collects the food templates in the order of kFoodTemplateNames and skips those not
    // registered.
    for (const char* name : kFoodTemplateNames)
        if (const engine::Template* food = engine::TemplateRegistry::find(name))
            out.pool->pointsPrefabs.push_back(*food);
    const engine::Template* defaultFood = engine::TemplateRegistry::find("spherePoint");
    // The food pool's entry is added even when its template is missing, unlike the segments'
    // below. The final flag differs too: true for food, whose 1000 is a ceiling, and false for
    // segments, where 60 is only the starting stock.
    out.pool->pools.push_back(PoolInfo{ObjectPooler::kPoints, defaultFood ? *defaultFood : engine::Template{},
                                       kPointsPoolSize, true});
    if (const engine::Template* segment = engine::TemplateRegistry::find(kBodyPartTemplate))
        out.pool->pools.push_back(PoolInfo{ObjectPooler::kBodyParts, *segment, kBodyPartsPoolSize, false});

    // The player at the spawn point, its tail under it.
    const engine::Template* worm = engine::TemplateRegistry::find(kPlayerWormTemplate);
    engine::GameObject* head = nullptr;
    if (worm) {
        // Without a spawn point the worm starts at the world's origin. The quaternion lists w
        // first, so it means no rotation.
        const glm::vec3 at = level.spawnPoint ? level.spawnPoint->transform().position() : glm::vec3(0.f);
        head = worm->instantiate(at, glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (head) {
        out.player = head->getComponent<Player>();
        // The tail object is a child of the head, and it also gets the head's transform to follow.
        engine::GameObject* tailObject = engine::GameObject::create("PlayerTail", head);
        out.tail = tailObject->addComponent<SnakeTail>();
        out.tail->_snakeHead = &head->transform();
        // Segments are 0.3 apart but 0.44 across, so neighbours overlap and the body looks
        // unbroken. The 60 pooled at the start cover about 18 units of tail.
        out.tail->bodyPartDiametr = kBodyPartDiametr;
        if (level.scaleController)
            level.scaleController->player = &head->transform();
    }

    // The camera rig on the level's main camera.
    if (level.camera) {
        // The rig goes on the camera the level already has, so no second camera is made.
        engine::GameObject& cam = level.camera->gameObject();
        out.cameraController = cam.addComponent<CameraController>();
        linkCamera();
        out.cameraController->levelCenterPoint = level.level ? &level.level->transform() : nullptr;
        // These are in the target's units: for a worm at scale 10, a height of 1 is 10 world
        // units, the maximum of 2 is 20, and the distance of 0.5 is 5.
        out.cameraController->height = kCameraHeight;
        out.cameraController->maxHeight = kCameraMaxHeight;
        out.cameraController->distance = kCameraDistance;
        out.cameraController->damping = kCameraDamping;
        out.cameraController->rotationDamping = kCameraRotationDamping;
        auto* fov = cam.addComponent<CameraFOVScaler>();
        // The reference is a portrait screen. Portrait framing keeps the width (0), while
        // landscape uses its own share of 0.6 so the view does not become too close.
        fov->referenceResolution = {1080.f, 1920.f};
        fov->widthToHeight = 0.f;
        fov->landscapeWidthToHeight = kCameraLandscapeWidthToHeight;
        // The player has to be built before the rig for this to connect; without one the camera is
        // still set up.
        if (out.player)
            out.player->cam = level.camera;
    }

    // The food.
    engine::GameObject* generatorObject = engine::GameObject::create("PointsGenerator");
    out.pointsGenerator = generatorObject->addComponent<PointsGenerator>();
    // Food is placed by the level's own mesh collider, null when the level has no mesh, and the
    // mask limits the ground to the level's layer, the same one the player digs in.
    out.pointsGenerator->_collider =
        level.level ? level.level->getComponent<engine::MeshCollider>() : nullptr;
    out.pointsGenerator->_groundMask = engine::layerBit(kLevelLayer);
    return out;
}
