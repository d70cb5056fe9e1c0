#pragma once
// Calls from the actors into level parts that are built apart from them. Each
// link says who sets it; a link left empty falls back as told.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string_view>

#include "config/PowerUpsSO.h"
#include "config/SharedTypes.h"

class BaseActor;
class HeldPowerUp;
class Player;
namespace engine {
class GameObject;
}

struct ActorLinks {
    // The power-up tuning every actor reads (PowerUpsSpawner::Instance->
    // powerUpSettings; the spawner sets it). Empty, or giving nullptr: a
    // record decoded from the current game configuration's "powerUpSettings"
    // document.
    std::function<const PowerUpsSO*()> powerUpSettings;
    // Whether a booster is among the level's active boosters
    // (LevelBoosterController.activeBoosters; the controller sets it). Empty:
    // none is.
    std::function<bool(eBoosterType)> boosterActive;
    // Plume mode for the player: make the plume object (named after the
    // worm's object with "_PLUME") with a PlumeController initialised with the
    // worm and its colour, and add a LosePartsFromPlume to the worm. Called
    // once per match; set by the level content that holds the plume. Empty:
    // no plume.
    std::function<void(Player& player, const glm::vec4& color)> createPlayerPlume;
    // A prey the food generator made from a lost tail part is immune for that
    // many seconds (PreyBot.SetImmuneFor; set with the bots). Empty: nothing.
    std::function<void(engine::GameObject& prey, double seconds)> makePreyImmune;

    // The level's pools and food (items/; set with the pools). Each reaches
    // its part when called; a part that is not there does nothing.
    // An object of the named pool at a world position and rotation
    // (ObjectPooler.SpawnFromPool), or nullptr; nullopt when the level has no
    // pool. Empty: no pool.
    std::function<std::optional<engine::GameObject*>(std::string_view pool, const glm::vec3& position,
                                                     const glm::quat& rotation)>
        spawnFromPool;
    // Puts an object back into its pool (ObjectPooler.ReturnToPool). Empty: nothing.
    std::function<void(engine::GameObject& object)> returnToPool;
    // A food point where a lost tail part lay (PointsGenerator.PlacePointOnPosition).
    // Empty: nothing.
    std::function<void(const glm::vec3& position, const glm::quat& rotation)> dropFood;
    // A food point a worm ate: its pooled object flies into the mouth and
    // then adds the score (PoolObject.MoveToActorThenAddScore). Empty: nothing.
    std::function<void(engine::GameObject& point, BaseActor& worm, const glm::vec3& mouth, int score)>
        swallowPoint;
    // A power-up object a worm touched: its pooled object flies into the
    // mouth and then acts (PoolObject.MoveToActorThenActivatePowerUp). Answers
    // the object's power-up, or nullptr if it holds none. Empty: nullptr.
    std::function<HeldPowerUp*(engine::GameObject& object, BaseActor& worm, const glm::vec3& mouth)>
        takePowerUp;

    // The links as set now.
    static ActorLinks& get();
    // The power-up tuning as described above.
    static PowerUpsSO powerUps();
    static bool isBoosterActive(eBoosterType booster);
};
