#include "ui/LocatorManager.h"

#include "actors/ActorSkin.h"
#include "actors/Player.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/LocatorPointer.h"
#include "ui/LocatorTarget.h"

void LocatorManager::Awake() {
    BehaviourSingleton::Awake();
    LocatorManager* chosen = Instance();
    if (chosen && chosen != this) {
        // This scene's copy is being discarded: its scene values serve the surviving manager.
        chosen->arrowTemplate = arrowTemplate;
        chosen->pointerParent = pointerParent;
        chosen->mask = mask;
        chosen->initOnStart = initOnStart;
        chosen->camera.reset();
        chosen->player.reset();
        discardedCopy_ = true;
    }
    BotsController::links.initLocator = [] {
        if (LocatorManager* manager = Instance()) manager->Init();
    };
}

void LocatorManager::OnDestroy() {
    // The chosen manager has gone (its world ends): the bots controller asks no more.
    if (!discardedCopy_) BotsController::links.initLocator = nullptr;
}

void LocatorManager::Start() {
    FindCameraAndPlayer();
    if (initOnStart) Init();
}

void LocatorManager::FindCameraAndPlayer() {
    if (!camera) camera = engine::Camera::main();
    if (!player)
        if (Player* p = Player::Instance.get()) player = &p->gameObject();
}

void LocatorManager::Init() {
    for (LocatorItemData& entry : locators) {
        if (LocatorPointer* pointer = entry.Pointer()) engine::destroy(&pointer->gameObject());
        if (LocatorTarget* marker = entry.Locator()) engine::destroy(marker);
    }
    locators.clear();
    camera.reset();
    player.reset();
    FindCameraAndPlayer();

    BotsController* bots = BotsController::Instance.get();
    if (!bots) return;
    if (!arrowTemplate.valid() || !pointerParent) {
        if (!bots->aliveBots.empty())
            engine::Log::error("LocatorManager: no arrow template or arrow parent; no arrow is made", this);
        return;
    }
    for (Bot* bot : bots->aliveBots) {
        engine::GameObject* arrow = arrowTemplate.instantiate(&pointerParent->transform());
        LocatorPointer* pointer = arrow ? arrow->getComponentInChildren<LocatorPointer>(true) : nullptr;
        if (!pointer) {
            engine::Log::error("LocatorManager: the arrow template has no LocatorPointer", this);
            if (arrow) engine::destroy(arrow);
            return;
        }
        arrow->setName("Arrow_" + bot->gameObject().name());
        locators.emplace_back(bot, pointer);
    }
}

void LocatorManager::FixedUpdate() {
    if (locators.empty()) return;
    FindCameraAndPlayer();
    engine::Camera* eye = camera.get();
    engine::GameObject* owner = player.get();
    if (!eye || !owner) return;

    const std::array<engine::Plane, 6> planes = eye->frustumPlanes();
    const glm::vec3 ownerSpot = owner->transform().position();
    for (LocatorItemData& entry : locators) {
        Bot* bot = entry.Target();
        // A bot that has gone with its scene counts as dead.
        if (!bot || bot->IsDead()) {
            if (entry.IsActive()) entry.Deactive();
            continue;
        }
        if (!entry.IsActive()) continue;
        LocatorPointer* pointer = entry.Pointer();
        if (!pointer) continue;
        const LocatorTarget* marker = entry.Locator();
        const bool visible = marker && marker->CheckVisible(planes, mask);
        pointer->UpdatePointer(ownerSpot, bot->transform().position(), visible);
        TintArrow(entry, *bot);
    }
}

void LocatorManager::TintArrow(LocatorItemData& entry, Bot& bot) {
    LocatorPointer* pointer = entry.Pointer();
    auto* image = pointer ? pointer->getComponentInChildren<engine::Image>(true) : nullptr;
    if (!image || !bot.skinManager || !bot.skinManager->ActiveSkin()) return;
    auto* renderer = bot.skinManager->ActiveSkin()->getComponentInChildren<engine::Renderer>(true);
    if (!renderer || !renderer->sharedMaterial()) return;
    const glm::vec4 colour = renderer->sharedMaterial()->color;
    image->color = glm::vec4(colour.r, colour.g, colour.b, image->color.a);
}

std::vector<std::string> LocatorManager::shownArrowBotNames() const {
    std::vector<std::string> names;
    for (const LocatorItemData& entry : locators) {
        const Bot* bot = entry.Target();
        const LocatorPointer* pointer = entry.Pointer();
        if (!bot || !pointer || !entry.IsActive() || !pointer->gameObject().activeInHierarchy()) continue;
        if (!pointer->group || pointer->group->alpha <= 0.f) continue;
        names.push_back(bot->botName);
    }
    return names;
}
