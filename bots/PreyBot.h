#pragma once
// A prey worm of a genocide-mode level: a small creature handed out by the
// "Preys" pool that walks over the surface on its own, turning at random.
// Any worm whose head or tail touches it eats it: the worm gets one goal
// point and one tail part, and the prey goes back to its pool.
//
// Each frame the prey steps forward from where its last ground ray hit (not
// from where it stands), so it keeps to the surface; each physics step it
// casts that ground ray, matches its rotation to the ground's normal and
// looks for heads and tail parts touching it. A prey reused from the pool
// cannot be eaten during its first second. A prey whose ground ray finds no
// ground has walked off the object: it goes back to its pool at once, so no
// prey walks in space.
//
// Speeds are world units per second; angles degrees; times seconds of game time.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "foundation/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Colliders.h"

namespace engine {
class PathAgent;
}

class ActorTailPart;
class BaseActor;

class PreyBot : public engine::Component {
public:
    // ---- template values ----
    float health = 1.f;
    // Walking speed; also the path agent's maximum speed.
    float speed = 1.2f;
    // Share of the way to the target rotation taken per second (the rotation
    // is interpolated by angularSpeed × frame time), and degrees of the
    // current turn worked off per frame.
    float angularSpeed = 5.f;
    // Values of the template that the game does not read.
    int pointsCount = 1;
    float placeRadius = 0.5f;
    float touchDelay = 0.f;
    // Pause between two turning decisions.
    float decisionDelay = 0.8f;
    // Chance of a turn at each decision, percent (0..100).
    float rotateChance = 45.f;
    // Extra pause after a decision that turns.
    float rotateDelay = 0.3f;
    // Largest turn, degrees either way.
    float rotateMaxAngle = 70.f;
    // Layers of the heads and tail parts that can eat the prey.
    uint32_t touchMask = 0u;

    // ---- state ----
    // Touches are looked for (cleared when eaten: a reused prey is immune at first).
    bool checkCollisions = true;
    engine::PathAgent* path = nullptr;
    // The orientation that matches the ground.
    glm::quat targetRotation{1.f, 0.f, 0.f, 0.f};
    // The last ground hit below the prey; its point is where the prey stands.
    engine::RaycastHit lastGroundRaycastHit;
    engine::Ref<BaseActor> actorInTouch;
    engine::Ref<ActorTailPart> tailInTouch;
    // Degrees of the current turn still to do.
    float targetY = 0.f;
    bool isMoving = false;
    // Game time until which touches are ignored.
    double timeToDisableInvis = 0.0;
    // A prey lent outside its pool (by the debug give) is destroyed once eaten.
    bool destroyWhenDone = false;

    Kelp::Notification<PreyBot*> onDamageReceived;
    Kelp::Notification<PreyBot*> onDie;

    float Health() const { return health; }
    // Touches are ignored for that many seconds from now (a prey made from a
    // worm's lost tail part, so that the tail it came from does not take it
    // straight back).
    void SetImmuneFor(double seconds);

    // Length of the ground ray, cast from one unit above the prey along its down.
    static constexpr float kGroundRayLength = 5.f;
    // A reused prey cannot be eaten for this long after it is handed out.
    static constexpr double kReuseImmunity = 1.0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    engine::Routine DecisionRoutine();
    void ReturnToPool();
    void TakePlaceAfterHandOut();

    bool placePending_ = false;

    engine::RoutineHandle decisionRoutine_;
    std::vector<engine::Collider*> touchScratch_;
};
