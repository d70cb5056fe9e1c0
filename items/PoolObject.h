#pragma once
// On every pooled object (food points, power-ups, tail segments, preys): its
// kind and pool, the endless bob of a food point dropped from a dead worm,
// and the short flight of an eaten point or a taken power-up to the worm that
// touched it, after which the score and tail parts are credited or the
// power-up is activated. A second flight request while one is under way is
// ignored, so an item touched by two worms is credited once.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

class BaseActor;
class BasePowerUp;

class PoolObject : public engine::Component {
public:
    enum class ePoolObjType : int { point = 0, powerUp = 1, snakePart = 2, prey = 3 };

    // Set on the template. Only points bounce.
    ePoolObjType type = ePoolObjType::point;
    // Seconds of the flight to the actor.
    float magnetMoveDuration = 0.25f;
    // Height range (world units, along the object's up) of one bounce: minimum, maximum.
    glm::vec2 rangeOfRndYBounceMove{0.25f, 0.5f};
    // Duration range (seconds) of each half of a bounce: minimum, maximum.
    glm::vec2 rndBounceDuration{0.3f, 0.5f};
    // The drawn part of a food point (a child of this object), set by the
    // template: when given, the bounce moves it and the object itself, with
    // its collider, stays where it was put (the bob is for the eye; a
    // collider that stays still costs the physics nothing). Without it the
    // whole object bounces.
    engine::GameObject* bounceBody = nullptr;
    // A flight is under way; further flight requests are ignored.
    bool moving = false;
    engine::Sequence mySequence;
    // The pool the object belongs to (set by the pool when it makes the object).
    std::string poolName;
    // Resting in its pool (kept by the pool).
    bool isPooled = false;

    // Starts (or restarts) the endless yoyo bounce of a food point; nothing for other kinds.
    void StartBounceSequence();
    // Pauses the bounce of a food point; nothing for other kinds.
    void PauseBounceSequence();
    // Flies an eaten point to pos (scale back to one on the way), then credits
    // the actor and returns the point to its pool.
    void MoveToActorThenAddScore(const glm::vec3& pos, BaseActor* actor, int score, int tailPartsCount);
    // Flies a taken power-up to pos, then activates it on the actor.
    void MoveToActorThenActivatePowerUp(const glm::vec3& pos, BaseActor* actor, BasePowerUp* powerUp);

    void OnDisable() override;

private:
    // The bounce body's local position before its first bounce.
    glm::vec3 bounceRest_{0.f};
    bool bounceRestKnown_ = false;
    engine::Routine PointFlight(engine::Ref<BaseActor> actor, int score, int tailPartsCount);
    engine::Routine PowerUpFlight(engine::Ref<BaseActor> actor, engine::Ref<BasePowerUp> powerUp);
};
