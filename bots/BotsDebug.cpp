/*
 * Lets a caller inspect the bots and act on them by number, going through the game's own paths
 * instead of editing scores or tails. Bot numbers are indexes into the controller's spawnedBots,
 * read afresh on each call, so nothing is cached here. GiveItem turns an item name into a pooled
 * or template-made object placed at the worm's mouth, and leaves the taking to the next physics
 * step. Its true result therefore means the item was placed, not that it was eaten. GivePrey does
 * the same for a prey.
 */
#include "bots/BotsDebug.h"

#include "actors/BaseActor.h"
#include "actors/PowerUpTypes.h"
#include "bots/Bot.h"
#include "bots/BotTail.h"
#include "bots/BotsController.h"
#include "bots/PreyBot.h"
#include "items/BasePowerUp.h"
#include "items/ObjectPooler.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Colliders.h"

namespace {

// Callers that pass no error text only get the false result, so the pointer is tested here once
// for all of them.
void fail(std::string* error, const std::string& why) {
    if (error)
        *error = why;
}

// Where a gift is put: ahead of the mouth (the contact handlers take only
// what lies at least 0.3 units ahead, and the worm moves on a little before
// the physics step) and at the height of the head's trigger, inside it.
constexpr float kGiftAhead = 0.4f;
constexpr float kGiftHeight = 0.25f;

} // namespace

int BotsDebug::BotCount() {
    const BotsController* controller = BotsController::Instance.get();
    // Counts entries, dead bots included, so it is the upper bound for BotAt's index and not the
    // number of living bots.
    return controller ? static_cast<int>(controller->spawnedBots.size()) : 0;
}

Bot* BotsDebug::BotAt(int index) {
    const BotsController* controller = BotsController::Instance.get();
    // The range is tested before the cast to size_t, because a negative index would turn into a
    // huge one.
    if (!controller || index < 0 || index >= static_cast<int>(controller->spawnedBots.size()))
        return nullptr;
    // The stored reference can itself yield null, which is why callers test the result even for an
    // index in range.
    return controller->spawnedBots[static_cast<size_t>(index)].get();
}

bool BotsDebug::KillBot(int index, std::string* error) {
    Bot* bot = BotAt(index);
    if (!bot) {
        fail(error, "no bot " + std::to_string(index));
        return false;
    }
    // Dead bots keep their number, so BotAt can return one; this keeps Die from running twice on
    // it.
    if (bot->IsDead()) {
        fail(error, "bot " + std::to_string(index) + " is already dead");
        return false;
    }
    bot->Die();
    return true;
}

bool BotsDebug::GiveItem(BaseActor& actor, const std::string& item, std::string* error) {
    if (actor.IsDead() || !actor.gameObject().activeInHierarchy()) {
        fail(error, "the worm is not alive");
        return false;
    }
    ObjectPooler* pool = ObjectPooler::Instance.get();
    if (!pool) {
        fail(error, "no object pool in this scene");
        return false;
    }
    // Exactly one way of making the item is chosen below: a foodScale above 0 means food from the
    // points pool, otherwise poolName and templateName are set together.
    float foodScale = 0.f;
    const char* poolName = nullptr;
    const char* templateName = nullptr;
    if (item == "food1")
        foodScale = 1.f;
    else if (item == "food2")
        foodScale = 1.5f;
    else if (item == "food3")
        foodScale = 2.f;
    else if (item == "sword")
        poolName = ObjectPooler::kSwords, templateName = "Sword";
    else if (item == "shroom")
        poolName = ObjectPooler::kShrooms, templateName = "Shroom";
    else if (item == "dig")
        poolName = ObjectPooler::kDig, templateName = "Dig";
    else if (item == "prey")
        return GivePrey(actor, error);
    else {
        // An unknown name leaves before anything is spawned.
        fail(error, "unknown item \"" + item + "\" (food1, food2, food3, sword, shroom, dig or prey)");
        return false;
    }

    const engine::Transform& tr = actor.transform();
    // For a worm at the origin facing +z with +y up, this gives (0, 0.25, 0.4). That leaves 0.1
    // units of travel before the item comes nearer than the 0.3 the contact handlers ask for.
    const glm::vec3 at = tr.position() + tr.forward() * kGiftAhead + tr.up() * kGiftHeight;
    engine::GameObject* object = nullptr;
    if (foodScale > 0.f) {
        // Food has no template to fall back on: if the pool gives nothing, object stays null and
        // the call fails below.
        object = pool->SpawnFromPool(ObjectPooler::kPoints, at, tr.rotation(), false);
        if (object)
            object->transform().setLocalScale(foodScale);
    } else {
        // A fixed-size pool with nothing resting is not asked at all; object stays null and the
        // template branch takes over. A pool that is not fixed in size is asked even when none
        // rest.
        if (!(pool->isFixedSize(poolName) && pool->restingCount(poolName) == 0))
            object = pool->SpawnFromPool(poolName, at, tr.rotation(), false);
        if (!object)
            if (const engine::Template* t = engine::TemplateRegistry::find(templateName)) {
                object = t->instantiate(at, tr.rotation());
                // This object was made from the template and not drawn from the pool, so it is
                // marked to be destroyed after use.
                if (BasePowerUp* lent = object ? object->getComponent<BasePowerUp>() : nullptr)
                    lent->destroyWhenDone = true;
            }
    }
    if (!object) {
        fail(error, "no " + item + " could be made");
        return false;
    }
    // The pick-up happens by contact, so an item without a collider could never be taken.
    engine::Collider* collider = object->getComponent<engine::Collider>();
    if (!collider) {
        fail(error, "the " + item + " has no collider");
        return false;
    }
    // The worm's own trigger takes it at the next physics step, exactly as
    // it takes anything it touches.
    collider->syncPose();
    return true;
}

bool BotsDebug::GivePrey(BaseActor& actor, std::string* error) {
    ObjectPooler* pool = ObjectPooler::Instance.get();
    const engine::Transform& tr = actor.transform();
    // On the surface just ahead of the head: the prey's touch finds the
    // head at its first physics step.
    const glm::vec3 at = tr.position() + tr.forward() * kGiftAhead;
    engine::GameObject* object = nullptr;
    // A missing pool is no failure here, since the template alone can supply a prey. The tests run
    // in this order so that the pool is queried only once it is known to exist.
    if (pool && pool->hasPool(ObjectPooler::kPreys) &&
        !(pool->isFixedSize(ObjectPooler::kPreys) && pool->restingCount(ObjectPooler::kPreys) == 0))
        object = pool->SpawnFromPool(ObjectPooler::kPreys, at, tr.rotation(), false);
    if (!object)
        // A level without preys (or with all of them out) lends one that
        // goes away once eaten.
        if (const engine::Template* t = engine::TemplateRegistry::find(kPreyTemplateName)) {
            object = t->instantiate(at, tr.rotation());
            if (PreyBot* lent = object ? object->getComponent<PreyBot>() : nullptr)
                lent->destroyWhenDone = true;
        }
    // An object without a PreyBot counts as a failure too, whichever of the two sources it came
    // from.
    if (!object || !object->getComponent<PreyBot>()) {
        fail(error, "no prey could be made");
        return false;
    }
    return true;
}

bool BotsDebug::GiveItemToBot(int index, const std::string& item, std::string* error) {
    Bot* bot = BotAt(index);
    if (!bot) {
        fail(error, "no bot " + std::to_string(index));
        return false;
    }
    // GiveItem makes the check for a dead worm, so a dead bot is reported there.
    return GiveItem(*bot, item, error);
}

std::vector<BotDebugState> BotsDebug::BotsState() {
    std::vector<BotDebugState> out;
    const BotsController* controller = BotsController::Instance.get();
    if (!controller)
        return out;
    for (const engine::Ref<Bot>& ref : controller->spawnedBots) {
        Bot* bot = ref.get();
        // Entries whose bot no longer exists are left out, so a position in the result can be
        // lower than the bot's number: with bot 1 gone, bot 2 is entry 1.
        if (!bot)
            continue;
        BotDebugState s;
        s.name = bot->botName;
        s.alive = !bot->IsDead();
        s.score = bot->GetScore();
        const BotTail* tail = bot->tail.get();
        // A bot without a tail object reports 0 parts.
        s.tail = tail ? tail->PartsCount() : 0;
        s.position = bot->transform().position();
        out.push_back(s);
    }
    return out;
}

PowerUpCounts BotsDebug::PowerUpsOnSurface() {
    PowerUpCounts counts;
    for (BasePowerUp* p : BasePowerUp::EnabledPowerUps()) {
        // An active power-up is already in a worm's possession, so it does not count as lying on
        // the surface.
        if (p->active)
            continue;
        if (p->kind() == PowerUpKind::sword)
            ++counts.sword;
        else if (p->kind() == PowerUpKind::shroom)
            ++counts.shroom;
        else if (p->kind() == PowerUpKind::dig)
            ++counts.dig;
    }
    return counts;
}
