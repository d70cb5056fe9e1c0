#pragma once
// The goal of one level: its type and amount, every change of an actor's goal
// score, the leader (the actor with the highest goal score, who wears the
// crown) and the end of a collection level as soon as one actor reaches the
// amount. A killAll level is ended by the bots controller when the last bot
// is removed; its scores still count and decide the leader.
//
// The level manager owns one LevelGoal per level scene.
//
// The alive bots and the player come from their owners through the links
// below (set by the bots controller, the player and the camera when they
// exist); without them the leader is chosen among the actors they give, and
// a bot reaching the goal does not move the camera.
#include <functional>
#include <vector>

#include "config/SharedTypes.h"
#include "platform/core/Object.h"

class BaseActor;
namespace engine {
class Transform;
}

class LevelGoal {
public:
    struct Links {
        // The bots still alive, in the bots controller's order.
        std::function<std::vector<BaseActor*>()> aliveBots;
        // The level's player (Player.Instance), or nullptr.
        std::function<BaseActor*()> player;
        // Tells the camera to follow another actor (CameraController.ChangeTarget).
        std::function<void(engine::Transform&)> followActor;
    };
    // Set by the parts above as they are built; the fixture of the tests
    // replaces them.
    static inline Links links;

    eLevelGoal goalType;
    // Score an actor needs to end the level (ignored for killAll).
    int goalAmount = 0;
    // The current leader; none until the first counted score change.
    engine::Ref<BaseActor> leader;
    // Working list of the leader search.
    std::vector<BaseActor*> aliveActors;

    LevelGoal(eLevelGoal goalType, int goalAmount);

    // The only way goal scores change. A call for another goal type than the
    // level's, or outside the game stage, changes nothing.
    void ChangeGoalPointsOfActor(BaseActor* actor, eLevelGoal eGoalType, int amount);
    // Recomputes the leader and moves the crown.
    void UpdateLeader();

private:
    static bool isPlayer(const BaseActor* actor);
};
