#pragma once
// The level's object pool with the game's rules on top of the engine's named
// pools: the power-up pools take their sizes from the level's tuning row, the
// food pool "Points" takes the food template named by the general settings'
// pointsPrefabName, a point dropped from a dead tail starts bouncing when
// handed out, and a returned point stops bouncing.
//
// It must be created after the level manager (it reads the level's tuning
// when created). Level parts add their PoolInfo entries before the scene's
// construction ends.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/pool/ObjectPool.h"

// One entry of the pool configuration.
struct PoolInfo {
    std::string poolName;
    engine::Template prefab;
    // Objects made up front.
    int poolSize = 0;
    // The pool never grows.
    bool fixedSize = false;
};

class ObjectPooler : public engine::ObjectPool {
public:
    static constexpr const char* kPoints = "Points";
    static constexpr const char* kPreys = "Preys";
    static constexpr const char* kSwords = "Swords";
    static constexpr const char* kShrooms = "Shrooms";
    static constexpr const char* kDig = "Dig";
    static constexpr const char* kBodyParts = "BodyParts";
    static constexpr const char* kBotParts = "BotParts";

    static inline engine::Ref<ObjectPooler> Instance;

    // The pools to make, in order (set by the scene).
    std::vector<PoolInfo> pools;
    // The candidate food templates; "Points" uses the one named by pointsPrefabName.
    std::vector<engine::Template> pointsPrefabs;
    // Sizes of "Swords", "Shrooms" and "Dig", from the level's tuning row.
    int swordsAmount = 0;
    int shroomsAmount = 0;
    int digAmount = 0;

    // Hands out an object of the pool at a world position and rotation, or
    // nullptr (unknown pool: error; exhausted fixed-size pool: warning). A
    // point from a dead tail starts bouncing.
    engine::GameObject* SpawnFromPool(std::string_view poolName, const glm::vec3& position,
                                      const glm::quat& rotation, bool isPointFromDeadTail = false);
    // Puts an object back into the pool its PoolObject names. A point stops
    // bouncing first. An object already resting is left alone (warning); an
    // object of no pool here is ignored.
    void ReturnToPool(engine::GameObject* object);

    void Awake() override;

protected:
    void onCreated(engine::GameObject& object, const std::string& poolName) override;
    void onSpawned(engine::GameObject& object, const std::string& poolName) override;
    void onDespawning(engine::GameObject& object, const std::string& poolName) override;

private:
    const engine::Template* pointsTemplateFor(const std::string& pointsPrefabName,
                                              const PoolInfo& entry) const;
};
