/*
 * Builds the level's pools from the configured entries and adds the game's bookkeeping to each
 * hand-out and return. Awake first settles the three power-up sizes and the food template name,
 * then creates one pool per entry. The hooks onCreated, onSpawned and onDespawning keep poolName
 * and isPooled on each PoolObject up to date, and ReturnToPool relies on both to find the right
 * pool and to refuse a second return. Anything that uses Instance has to run after Awake.
 */
#include "items/ObjectPooler.h"

#include "config/CurrentLevel.h"
#include "config/TuningBounds.h"
#include "items/PoolObject.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

void ObjectPooler::Awake() {
    engine::ObjectPool::Awake();
    Instance = this;

    // The default settings supply the food name when there is no level manager to ask.
    std::string pointsPrefabName = SettingsSO{}.pointsPrefabName;
    if (const CurrentLevel* level = CurrentLevel::get()) {
        swordsAmount = level->levelSettings().swordsAmount;
        shroomsAmount = level->levelSettings().shroomsAmount;
        digAmount = level->levelSettings().digAmount;
        pointsPrefabName = level->generalSettings().pointsPrefabName;
        // A pool holds every object it may hand out from the start: a size
        // from the tuning beyond the bound would take the memory with it.
        for (auto [amount, name] : {std::pair{&swordsAmount, kSwords}, std::pair{&shroomsAmount, kShrooms},
                                    std::pair{&digAmount, kDig}}) {
            // Sizes from 0 up to the bound pass unchanged. A size of -3 becomes 0, and one above
            // kMaxPowerUpPoolSize becomes kMaxPowerUpPoolSize.
            if (*amount >= 0 && *amount <= kMaxPowerUpPoolSize)
                continue;
            const int bounded = *amount < 0 ? 0 : kMaxPowerUpPoolSize;
            engine::Log::warning("ObjectPooler: the level asks for a pool \"" + std::string(name) + "\" of " +
                                     std::to_string(*amount) + " objects; " + std::to_string(bounded) +
                                     " are made",
                                 this);
            *amount = bounded;
        }
    } else {
        engine::Log::warning("ObjectPooler: no level manager; the power-up pools keep the scene's sizes",
                             this);
    }

    for (const PoolInfo& entry : pools) {
        if (entry.poolName == kPoints) {
            // With no usable template at all, the "Points" pool is not created, and hasPool then
            // fails for that name.
            if (const engine::Template* food = pointsTemplateFor(pointsPrefabName, entry))
                createPool(entry.poolName, *food, entry.poolSize, entry.fixedSize);
        } else if (entry.poolName == kShrooms) {
            // For the three power-up pools the entry's own poolSize is ignored in favour of the
            // amount settled above.
            createPool(entry.poolName, entry.prefab, shroomsAmount, entry.fixedSize);
        } else if (entry.poolName == kSwords) {
            createPool(entry.poolName, entry.prefab, swordsAmount, entry.fixedSize);
        } else if (entry.poolName == kDig) {
            createPool(entry.poolName, entry.prefab, digAmount, entry.fixedSize);
        } else {
            createPool(entry.poolName, entry.prefab, entry.poolSize, entry.fixedSize);
        }
    }
}

// Picks the food template in three steps: the candidate with the wanted name, then the entry's own
// prefab, then the first valid candidate. Only the first step is silent; the others log a warning,
// and nullptr means none was valid. The result points into pointsPrefabs or the entry, so it must
// not outlive a change to either.
const engine::Template* ObjectPooler::pointsTemplateFor(const std::string& pointsPrefabName,
                                                        const PoolInfo& entry) const {
    for (const engine::Template& candidate : pointsPrefabs)
        if (candidate.valid() && candidate.name() == pointsPrefabName)
            return &candidate;
    // A name the scene has no food for would leave the level without food:
    // keep the pool's own template instead.
    const engine::Template* fallback = entry.prefab.valid() ? &entry.prefab : nullptr;
    if (!fallback)
        for (const engine::Template& candidate : pointsPrefabs)
            if (candidate.valid()) {
                fallback = &candidate;
                break;
            }
    engine::Log::warning("ObjectPooler: no food template is named '" + pointsPrefabName +
                             "'; \"Points\" uses " +
                             (fallback ? "'" + fallback->name() + "'" : std::string("nothing")),
                         this);
    return fallback;
}

void ObjectPooler::onCreated(engine::GameObject& object, const std::string& poolName) {
    if (PoolObject* po = object.getComponent<PoolObject>()) {
        // ReturnToPool reads this name later to find the way home, so it has to be set before the
        // object is first handed out.
        po->poolName = poolName;
        po->isPooled = true;
    }
}

// The resting flag follows every hand-out and return, also those made
// through the engine pool's own calls.
void ObjectPooler::onSpawned(engine::GameObject& object, const std::string&) {
    if (PoolObject* po = object.getComponent<PoolObject>())
        po->isPooled = false;
}

void ObjectPooler::onDespawning(engine::GameObject& object, const std::string&) {
    if (PoolObject* po = object.getComponent<PoolObject>())
        po->isPooled = true;
}

engine::GameObject* ObjectPooler::SpawnFromPool(std::string_view poolName, const glm::vec3& position,
                                                const glm::quat& rotation, bool isPointFromDeadTail) {
    engine::GameObject* object = spawn(poolName, position, rotation);
    if (!object)
        return nullptr;
    // Other pools ignore the dead-tail flag, so only food ever starts bouncing here.
    if (isPointFromDeadTail && poolName == kPoints)
        if (PoolObject* po = object->getComponent<PoolObject>())
            po->StartBounceSequence();
    return object;
}

void ObjectPooler::ReturnToPool(engine::GameObject* object) {
    if (!object)
        return;
    PoolObject* po = object->getComponent<PoolObject>();
    if (po && po->type == PoolObject::ePoolObjType::point)
        po->PauseBounceSequence();
    const std::string& name = po ? po->poolName : poolNameOf(object);
    if (!hasPool(name))
        return;
    // Either sign of resting is enough to stop. Despawning an object twice could leave it in the
    // pool twice and hand it to two users.
    if (isResting(object) || (po && po->isPooled)) {
        engine::Log::warning(
            "ObjectPooler: '" + object->name() + "' is already resting in pool '" + name + "'", this);
        return;
    }
    // isPooled is not set here, because onDespawning does that for every return.
    despawn(object);
}
