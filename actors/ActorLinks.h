#pragma once
// Calls from the actors into level parts that are built apart from them. Each
// link says who sets it; a link left empty falls back as told.
#include <functional>
#include <glm/vec4.hpp>

#include "config/PowerUpsSO.h"
#include "config/SharedTypes.h"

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

    // The links as set now.
    static ActorLinks& get();
    // The power-up tuning as described above.
    static PowerUpsSO powerUps();
    static bool isBoosterActive(eBoosterType booster);
};
