#include "content/bots/BotContent.h"

#include <string>
#include <vector>

#include "actors/ActorSkin.h"
#include "actors/ColorBlender.h"
#include "actors/Player.h"
#include "actors/SkinsController.h"
#include "bots/Bot.h"
#include "bots/BotNames.h"
#include "bots/BotsController.h"
#include "bots/CloudLevelBrain.h"
#include "content/LevelLinks.h"
#include "content/actors/ActorContent.h"
#include "content/actors/ActorTuning.h"
#include "content/actors/WormLooks.h"
#include "content/bots/BotNamesList.h"
#include "content/bots/BotTuning.h"
#include "content/scenes/LevelScene.h"
#include "items/DigPowerUp.h"
#include "items/ObjectPooler.h"
#include "items/PoolObject.h"
#include "items/PowerUpsSpawner.h"
#include "items/ShroomPowerUp.h"
#include "items/SwordPowerUp.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/graphics/Renderers.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"

using namespace bot_tuning;
using worm_looks::addLook;

namespace {

// The main colour of each custom skin (the renderer draws the skins in their
// own colours; the material's colour is what other parts read: the plume
// ribbon and the off-screen arrow).
glm::vec4 skinMainColour(int index) {
    static const glm::vec4 colours[] = {
        {0.9f, 0.9f, 0.9f, 1.f},    {1.00f, 0.62f, 0.22f, 1.f}, {0.35f, 0.85f, 0.45f, 1.f},
        {1.00f, 0.68f, 0.80f, 1.f}, {0.38f, 0.22f, 0.50f, 1.f}, {0.96f, 0.95f, 0.97f, 1.f},
        {0.58f, 0.63f, 0.73f, 1.f}, {0.85f, 0.05f, 0.12f, 1.f}, {0.82f, 0.32f, 0.18f, 1.f},
        {0.78f, 0.85f, 0.98f, 1.f}, {0.96f, 0.94f, 0.86f, 1.f}};
    return index >= 0 && index < static_cast<int>(std::size(colours)) ? colours[index] : glm::vec4(1.f);
}

engine::GameObject* buildBotPart() {
    return worm_looks::buildTailPart(
        {.name = "BotPart",
         .tag = "EnemyTail",
         .layer = Bot::kFirstBotLayer,
         .colliderRadius = kPartTriggerRadiusLocal,
         .colliderHeight = kPartTriggerHeightLocal,
         .colliderIsTrigger = true,
         .skinSize = kPartSizeLocal,
         .skinHeight = kPartHeightLocal,
         .plainMaterial = engine::Material::make("BotPart_Plain", {0.9f, 0.9f, 0.9f, 1.f}),
         .skinColour = skinMainColour});
}

engine::GameObject* buildBotWorm() {
    const worm_looks::HeadLook look{.name = "Bot",
                                    .tag = "EnemyHead",
                                    .layer = Bot::kFirstBotLayer,
                                    .scale = kWormScale,
                                    .groundMask = engine::layerBit(0),
                                    .agentRadius = kAgentRadius,
                                    .agentTurns = true,
                                    .agentTurnDegreesPerSecond = kAgentTurnDegreesPerSecond,
                                    .headSize = kHeadSizeLocal,
                                    .plainMaterial =
                                        engine::Material::make("BotHead_Plain", {0.9f, 0.9f, 0.9f, 1.f}),
                                    .skinColour = skinMainColour};
    // The head trigger is the bot's mouth and what the other worms' rays hit.
    const worm_looks::Head built = worm_looks::buildHead(look, [](engine::GameObject* head) {
        auto* trigger = head->addComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        trigger->setRadius(kHeadTriggerRadiusLocal);
        trigger->setCenter(glm::vec3(0.f, kHeadTriggerHeightLocal, 0.f));
    });
    engine::GameObject* head = built.head;
    const worm_looks::HeadEffects effects = worm_looks::addCrownAndSpeedFx(head);

    auto* bot = head->addComponent<Bot>();
    bot->ai = built.agent;
    bot->_animator = built.animator;
    bot->skinManager = built.skin;
    bot->_colorBlender = built.blender;
    bot->_crown = effects.crown;
    bot->speedFX = effects.speedFX;
    bot->renderersToSwapMaterials = {built.plain};
    bot->materialIndex = {0};
    bot->_detectCollisionsRange = kContactReach;
    if (const engine::Template* fx = engine::TemplateRegistry::find(kDigOutFxTemplate))
        bot->digOutFx = *fx;
    return head;
}

template <class PowerUp>
engine::GameObject* buildPowerUp(const char* name, engine::PrimitiveShape shape, glm::vec3 size,
                                 glm::vec4 color, const char* style) {
    engine::GameObject* object = engine::GameObject::create(name);
    object->setTag("PowerUp");
    object->setLayer(kPowerUpLayer);
    auto* pooled = object->addComponent<PoolObject>();
    pooled->type = PoolObject::ePoolObjType::powerUp;
    auto* trigger = object->addComponent<engine::SphereCollider>();
    trigger->isTrigger = true;
    trigger->setRadius(kPowerUpTriggerRadius);

    engine::GameObject* body = engine::GameObject::create("Look", object);
    body->transform().setLocalScale(size);
    engine::MeshRenderer* renderer = addLook(body, shape, engine::Material::make(name, color), style);

    engine::GameObject* glow = engine::GameObject::create("Glow", object);
    glow->transform().setLocalScale(glm::vec3(0.7f, 0.05f, 0.7f));
    addLook(glow, engine::PrimitiveShape::Torus,
            engine::Material::make(std::string(name) + "_Glow", {1.f, 1.f, 0.8f, 0.6f}), "fx_powerup_glow");

    auto* powerUp = object->addComponent<PowerUp>();
    powerUp->mRenderer = renderer;
    powerUp->mCollider = trigger;
    powerUp->mContinuousFX = glow;
    return object;
}

// The level's layers: 0 the level object, 5 the food cloud and 6 the preys
// of their levels (in no contact), 7 the player's eating reach, 8
// food, 9 the player's head and tail, 10 power-ups, 11 to 31 one bot and its
// tail each. The only trigger contacts the game listens to are those of a
// mouth with food and power-ups: the items' layers against the player's
// eating reach and the bots' layers (a bot's head trigger is its mouth).
// Every other pair (a tail part touching the level object or its neighbour
// part, the player's deadly head touching an item) would only cost a contact
// test every physics step.
void setUpLevelLayers() {
    engine::CollisionWorld& physics = engine::Physics::get().collisionWorld();
    auto isItem = [](uint32_t layer) { return layer == actor_tuning::kFoodLayer || layer == kPowerUpLayer; };
    auto isMouth = [](uint32_t layer) {
        return layer == actor_tuning::kEatingReachLayer ||
               layer >= static_cast<uint32_t>(Bot::kFirstBotLayer);
    };
    for (uint32_t a = 0; a < 32; ++a)
        for (uint32_t b = a; b < 32; ++b) {
            const bool itemAndMouth = (isItem(a) && isMouth(b)) || (isItem(b) && isMouth(a));
            physics.setLayersInteract(a, b, itemAndMouth);
        }
}

} // namespace

void registerBotTemplates() {
    if (engine::TemplateRegistry::has(kBotWormTemplate))
        return;
    // The dig-out effect is the player's content; the bots share it.
    registerActorTemplates();
    engine::TemplateRegistry::add(engine::Template(kBotPartTemplate, buildBotPart));
    engine::TemplateRegistry::add(engine::Template(kBotWormTemplate, buildBotWorm));
    engine::TemplateRegistry::add(engine::Template(kSwordTemplate, [] {
        return buildPowerUp<SwordPowerUp>(kSwordTemplate, engine::PrimitiveShape::Cylinder,
                                          {0.08f, 0.3f, 0.08f}, {0.78f, 0.82f, 0.9f, 1.f}, "powerup_sword");
    }));
    engine::TemplateRegistry::add(engine::Template(kShroomTemplate, [] {
        return buildPowerUp<ShroomPowerUp>(kShroomTemplate, engine::PrimitiveShape::Sphere,
                                           {0.45f, 0.35f, 0.45f}, {0.9f, 0.15f, 0.2f, 1.f}, "powerup_shroom");
    }));
    engine::TemplateRegistry::add(engine::Template(kDigTemplate, [] {
        return buildPowerUp<DigPowerUp>(kDigTemplate, engine::PrimitiveShape::Cone, {0.35f, 0.45f, 0.35f},
                                        {0.55f, 0.36f, 0.18f, 1.f}, "powerup_dig");
    }));
}

LevelBotObjects addBotsToLevel(const LevelSceneObjects& level, const LevelActorObjects& actors) {
    (void)level;
    registerBotTemplates();
    setUpLevelLayers();
    LevelBotObjects out;

    // The pools; the power-up pools take their sizes from the level's tuning
    // row and never grow, so the row bounds how many of a kind lie out at once.
    if (ObjectPooler* pool = actors.pool) {
        auto entry = [pool](const char* poolName, const char* templateName, int size, bool fixed) {
            if (const engine::Template* t = engine::TemplateRegistry::find(templateName))
                pool->pools.push_back(PoolInfo{poolName, *t, size, fixed});
        };
        entry(ObjectPooler::kBotParts, kBotPartTemplate, kBotPartsPoolSize, false);
        entry(ObjectPooler::kSwords, kSwordTemplate, 0, true);
        entry(ObjectPooler::kShrooms, kShroomTemplate, 0, true);
        entry(ObjectPooler::kDig, kDigTemplate, 0, true);
    }

    engine::GameObject* bots = engine::GameObject::create("BotsController");
    out.controller = bots->addComponent<BotsController>();
    linkBots();
    if (const engine::Template* bot = engine::TemplateRegistry::find(kBotWormTemplate))
        out.controller->botHead = *bot;
    out.names = bots->addComponent<BotNames>();
    out.names->namesSettings = botNamesSettings();

    engine::GameObject* spawner = engine::GameObject::create("PowerUpsSpawner");
    out.powerUps = spawner->addComponent<PowerUpsSpawner>();
    linkPowerUps();
    out.powerUps->spawnDig = true;
    return out;
}
