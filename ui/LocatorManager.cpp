/*
 * Keeps one entry per living bot and, at each physics step, turns bot positions into arrow
 * placement, fading and colour. Init rebuilds the entries from the bots controller's list;
 * FixedUpdate then asks each entry's marker whether the bot is seen and passes the answer to its
 * arrow. Work common to all arrows, such as frustum planes, keep-out rectangles and safe colours,
 * is done once before the loop. The safe colours are matched to entries by index, so both lists
 * must keep the same order.
 */
#include "ui/LocatorManager.h"

#include "actors/ActorMaterialsController.h"
#include "actors/ActorSkin.h"
#include "actors/Player.h"
#include "actors/WormsMaterialsSO.h"
#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "config/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderers.h"
#include "platform/services/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/LocatorPointer.h"
#include "ui/LocatorTarget.h"

void LocatorManager::Awake() {
    // The base class runs first because the code below relies on Instance() to tell whether this
    // copy was chosen.
    BehaviourSingleton::Awake();
    LocatorManager* chosen = Instance();
    if (chosen && chosen != this) {
        // This scene's copy is being discarded: its scene values serve the surviving manager.
        chosen->arrowTemplate = arrowTemplate;
        chosen->pointerParent = pointerParent;
        chosen->mask = mask;
        chosen->initOnStart = initOnStart;
        chosen->keepOut = keepOut;
        // Both still point into the previous scene or its objects. Emptying them makes the next
        // FindCameraAndPlayer look them up afresh.
        chosen->camera.reset();
        chosen->player.reset();
        discardedCopy_ = true;
    }
    // The link looks the manager up when it is called and captures no pointer, so it reaches the
    // surviving manager even when a discarded copy was the last to set it.
    BotsController::links.initLocator = [] {
        if (LocatorManager* manager = Instance())
            manager->Init();
    };
}

// A discarded copy leaves the link alone, since the surviving manager still needs it.
void LocatorManager::OnDestroy() {
    // The chosen manager has gone (its world ends): the bots controller asks no more.
    if (!discardedCopy_)
        BotsController::links.initLocator = nullptr;
}

void LocatorManager::Start() {
    FindCameraAndPlayer();
    if (initOnStart)
        Init();
}

void LocatorManager::FindCameraAndPlayer() {
    if (!camera)
        camera = engine::Camera::main();
    if (!player)
        if (Player* p = Player::Instance.get())
            player = &p->gameObject();
}

void LocatorManager::Init() {
    // Only the marker component is removed from the bot, not the bot's object. Entries whose
    // objects went with their scene give null here and are passed over.
    for (LocatorItemData& entry : locators) {
        if (LocatorPointer* pointer = entry.Pointer())
            engine::destroy(&pointer->gameObject());
        if (LocatorTarget* marker = entry.Locator())
            engine::destroy(marker);
    }
    locators.clear();
    // FindCameraAndPlayer fills only empty references, so they are emptied first to force a new
    // lookup.
    camera.reset();
    player.reset();
    FindCameraAndPlayer();

    BotsController* bots = BotsController::Instance.get();
    if (!bots)
        return;
    // A scene without bots needs no arrows, so missing scene values are reported only when there
    // is a bot to track.
    if (!arrowTemplate.valid() || !pointerParent) {
        if (!bots->aliveBots.empty())
            engine::Log::error("LocatorManager: no arrow template or arrow parent; no arrow is made", this);
        return;
    }
    for (Bot* bot : bots->aliveBots) {
        engine::GameObject* arrow = arrowTemplate.instantiate(&pointerParent->transform());
        LocatorPointer* pointer = arrow ? arrow->getComponentInChildren<LocatorPointer>(true) : nullptr;
        // Every bot uses the same template, so one failure ends the loop instead of repeating the
        // error per bot. The copy just made is destroyed, or it would stay on screen with no entry
        // to control it.
        if (!pointer) {
            engine::Log::error("LocatorManager: the arrow template has no LocatorPointer", this);
            if (arrow)
                engine::destroy(arrow);
            return;
        }
        arrow->setName("Arrow_" + bot->gameObject().name());
        // The entry's constructor activates it, which adds the marker to the bot and shows the
        // arrow object.
        locators.emplace_back(bot, pointer);
    }
}

void LocatorManager::FixedUpdate() {
    if (locators.empty())
        return;
    // Repeated each step because either object may have gone since the last one; the step is
    // skipped until both are found.
    FindCameraAndPlayer();
    engine::Camera* eye = camera.get();
    engine::GameObject* owner = player.get();
    if (!eye || !owner)
        return;

    const std::array<engine::Plane, 6> planes = eye->frustumPlanes();
    const glm::vec3 ownerSpot = owner->transform().position();
    const std::vector<engine::UiRect> keepOutAreas = KeepOutAreas();
    const std::vector<glm::vec4> safeColours = SafeArrowColours();
    // The arrows' parent rectangle, worked out once for all of them.
    const engine::GameObject* arrowParent = pointerParent.get();
    const auto* arrowParentLayout =
        arrowParent ? arrowParent->getComponent<engine::RectTransform>() : nullptr;
    const engine::UiRect arrowParentRect =
        arrowParentLayout ? arrowParentLayout->canvasRect() : engine::UiRect{};
    for (size_t i = 0; i < locators.size(); ++i) {
        LocatorItemData& entry = locators[i];
        Bot* bot = entry.Target();
        // A bot that has gone with its scene counts as dead.
        if (!bot || bot->IsDead()) {
            // The entry stays in the list, switched off, until the next Init; the test avoids
            // hiding the arrow again at every step.
            if (entry.IsActive())
                entry.Deactive();
            continue;
        }
        if (!entry.IsActive())
            continue;
        LocatorPointer* pointer = entry.Pointer();
        if (!pointer)
            continue;
        // A missing marker counts as not visible, so the arrow is shown rather than hidden.
        const LocatorTarget* marker = entry.Locator();
        const bool visible = marker && marker->CheckVisible(planes, mask);
        // The LocatorPointer may sit on a child of the arrow object. Its parent is then a
        // different rectangle, and it must measure that one itself.
        const bool sharesParent = arrowParentLayout && pointer->gameObject().parent() == arrowParent;
        // The order matters: the rectangle is handed over before the two calls that measure with
        // it, and KeepClearOf starts from the position UpdatePointer has just written. The
        // rectangle is withdrawn afterwards because it holds for this step only.
        pointer->UseParentRect(sharesParent ? &arrowParentRect : nullptr);
        pointer->UpdatePointer(ownerSpot, bot->transform().position(), visible);
        pointer->KeepClearOf(keepOutAreas);
        pointer->UseParentRect(nullptr);
        // The list is empty when the safe palette is not in use, and each arrow then takes its
        // colour straight from its bot.
        if (i < safeColours.size())
            TintArrow(entry, safeColours[i]);
        else
            TintArrow(entry, *bot);
    }
}

std::vector<engine::UiRect> LocatorManager::KeepOutAreas() const {
    std::vector<engine::UiRect> areas;
    const engine::GameObject* parent = pointerParent.get();
    const auto* parentRect = parent ? parent->getComponent<engine::RectTransform>() : nullptr;
    if (!parentRect)
        return areas;
    // Arrow positions count from the parent's middle, so widget rectangles are shifted to match.
    // With a parent from (0, 0) to (1920, 1080) the middle is (960, 540), and a widget from (860,
    // 1000) to (1060, 1080) becomes (-100, 460) to (100, 540).
    const glm::vec2 middle = parentRect->canvasRect().center();
    for (const engine::Ref<engine::GameObject>& widget : keepOut) {
        const engine::GameObject* object = widget.get();
        if (!object || !object->activeInHierarchy())
            continue;
        const auto* rect = object->getComponent<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::UiRect r = rect->canvasRect();
        areas.push_back({r.min - middle, r.max - middle});
    }
    return areas;
}

namespace {

// The colour a bot's worm shows: its plain skin's material, or its skin's first one.
bool wormColour(const Bot& bot, glm::vec4& colour) {
    // On failure colour is left untouched. TintArrow then skips the tint, and SafeArrowColours
    // keeps the white it started with.
    if (!bot.skinManager || !bot.skinManager->ActiveSkin())
        return false;
    auto* renderer = bot.skinManager->ActiveSkin()->getComponentInChildren<engine::Renderer>(true);
    if (!renderer || !renderer->sharedMaterial())
        return false;
    colour = renderer->sharedMaterial()->color;
    return true;
}

// Alpha is dropped, so opacity has no say in which colours count as near or equal.
float rgbDistance(const glm::vec4& a, const glm::vec4& b) {
    return glm::distance(glm::vec3(a), glm::vec3(b));
}

} // namespace

void LocatorManager::TintArrow(LocatorItemData& entry, Bot& bot) {
    glm::vec4 colour;
    if (wormColour(bot, colour))
        TintArrow(entry, colour);
}

void LocatorManager::TintArrow(LocatorItemData& entry, const glm::vec4& colour) {
    LocatorPointer* pointer = entry.Pointer();
    auto* image = pointer ? pointer->getComponentInChildren<engine::Image>(true) : nullptr;
    if (image)
        image->color = glm::vec4(colour.r, colour.g, colour.b, image->color.a);
}

std::vector<glm::vec4> LocatorManager::SafeArrowColours() const {
    std::vector<glm::vec4> colours;
    const ActorMaterialsController* materials = ActorMaterialsController::Instance.get();
    if (!GameSettings::SafePalette() || !materials || !materials->materialsSO)
        return colours;
    // The palette in force: the worm colour materials wear it.
    std::vector<glm::vec4> palette;
    for (const engine::MaterialPtr& m : materials->materialsSO->materials)
        if (m)
            palette.push_back(m->color);
    if (palette.empty())
        return colours;

    std::vector<bool> taken(palette.size(), false);
    // Marks each palette entry that matches within a small tolerance, so repeated colours in the
    // palette are all marked together.
    auto take = [&](const glm::vec4& c) {
        for (size_t k = 0; k < palette.size(); ++k)
            if (rgbDistance(palette[k], c) < 1e-4f)
                taken[k] = true;
    };
    // Sized to the entries up front, so every index has a colour even when its bot has gone.
    colours.assign(locators.size(), glm::vec4(1.f));
    // These entries wait for the second loop, because a colour given out now could belong to a
    // plain worm later in the list.
    std::vector<size_t> skinned;
    // Plain worms first: their colours are spoken for.
    for (size_t i = 0; i < locators.size(); ++i) {
        const Bot* bot = locators[i].Target();
        glm::vec4 colour(1.f);
        if (bot && bot->chosenMaterial) {
            colours[i] = bot->chosenMaterial->color;
            take(colours[i]);
        } else {
            if (bot)
                wormColour(*bot, colour);
            colours[i] = colour;
            skinned.push_back(i);
        }
    }
    for (size_t i : skinned) {
        size_t best = 0;
        float bestDistance = -1.f;
        // A negative bestDistance means nothing has been found yet. The first pass looks at free
        // colours only; the second runs only if none was free, and looks at all of them. With
        // distances 0.1, 0.3 and 0.6 and the first two taken, the third colour is chosen; the next
        // worm with the same distances finds all three taken and gets the first.
        for (int pass = 0; pass < 2 && bestDistance < 0.f; ++pass)
            for (size_t k = 0; k < palette.size(); ++k) {
                if (pass == 0 && taken[k])
                    continue;
                const float d = rgbDistance(palette[k], colours[i]);
                if (bestDistance < 0.f || d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
        colours[i] = palette[best];
        taken[best] = true;
    }
    return colours;
}

std::vector<std::string> LocatorManager::shownArrowBotNames() const {
    std::vector<std::string> names;
    for (const LocatorItemData& entry : locators) {
        const Bot* bot = entry.Target();
        const LocatorPointer* pointer = entry.Pointer();
        if (!bot || !pointer || !entry.IsActive() || !pointer->gameObject().activeInHierarchy())
            continue;
        // The arrow of a bot in view stays an active object and is only faded to alpha 0, so the
        // activity test above is not enough.
        if (!pointer->group || pointer->group->alpha <= 0.f)
            continue;
        names.push_back(bot->botName);
    }
    return names;
}
