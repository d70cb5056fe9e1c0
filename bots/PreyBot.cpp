/*
 * Moves a creature over a surface and lets worms eat it. FixedUpdate casts a ray at the ground and
 * stores the hit point and the rotation that fits it; Update reads both to step forward and turn,
 * while DecisionRoutine feeds it new turns through targetY. Being enabled starts the cycle, and
 * ReturnToPool ends it when the prey is eaten or finds no ground. The pool reuses objects, so
 * OnEnable and the first step must replace what an earlier life left behind.
 */
#include "bots/PreyBot.h"

#include <cmath>

#include "actors/ActorTailPart.h"
#include "actors/BaseActor.h"
#include "items/ObjectPooler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/PathAgent.h"
#include "platform/services/Random.h"

namespace {

double gameTime() {
    return engine::World::current().time().time();
}

} // namespace

void PreyBot::Awake() {
    lastGroundRaycastHit = engine::RaycastHit{};
}

void PreyBot::Start() {
    path = getComponent<engine::PathAgent>();
    if (path) {
        // The prey moves itself; the agent only registers where it went.
        path->updatePosition = false;
        path->setMaxSpeed(speed);
    }
}

// Eating leaves checkCollisions false, and that is what starts the immunity here on the next use.
// Call SetImmuneFor after activation, or this deadline replaces the one it set.
void PreyBot::OnEnable() {
    // The pool activates an object before it places it: the place the prey
    // stands on is taken at its first step, once it is where it was put.
    placePending_ = true;
    isMoving = true;
    decisionRoutine_ = startRoutine(DecisionRoutine());
    if (!checkCollisions)
        timeToDisableInvis = gameTime() + kReuseImmunity;
}

void PreyBot::SetImmuneFor(double seconds) {
    checkCollisions = false;
    timeToDisableInvis = gameTime() + seconds;
}

void PreyBot::OnDisable() {
    isMoving = false;
    stopRoutine(decisionRoutine_);
}

// With the template values a decision that turns waits 0.3 + 0.8 = 1.1 s for the next one, any
// other 0.8 s. A new turn replaces what is left of the old one.
engine::Routine PreyBot::DecisionRoutine() {
    for (;;) {
        const int roll = engine::Random::range(0, 100);
        if (rotateChance > static_cast<float>(roll)) {
            targetY = engine::Random::range(-rotateMaxAngle, rotateMaxAngle);
            co_await engine::WaitSeconds{rotateDelay + decisionDelay};
        } else {
            co_await engine::WaitSeconds{decisionDelay};
        }
    }
}

// Update and FixedUpdate both call this because either may run first; without it the first step
// would start from the last ground point of an earlier life.
void PreyBot::TakePlaceAfterHandOut() {
    if (!placePending_)
        return;
    placePending_ = false;
    lastGroundRaycastHit.point = transform().position();
    targetRotation = transform().rotation();
}

void PreyBot::Update() {
    if (!isMoving)
        return;
    TakePlaceAfterHandOut();
    engine::Transform& tr = transform();
    const float dt = engine::World::current().time().deltaTime();
    const glm::vec3 position = lastGroundRaycastHit.point + tr.forward() * speed * dt;

    glm::quat target = targetRotation;
    if (targetY != 0.f)
        target = glm::angleAxis(glm::radians(targetY), tr.up()) * targetRotation;
    // A quaternion and its negative are the same rotation; flipping the target on a negative dot
    // product keeps the blend from going the long way round.
    const glm::quat current = tr.rotation();
    // Linear interpolation the short way round, normalised.
    const glm::quat end = glm::dot(current, target) < 0.f ? -target : target;
    const float t = glm::clamp(angularSpeed * dt, 0.f, 1.f);
    const glm::quat rotation = glm::normalize(current * (1.f - t) + end * t);

    // Worked off per frame, whatever the frame time: 12 goes to 7, then to 2, which is within one
    // step of 5 and becomes 0. This keeps the turn from swinging back and forth around zero.
    if (targetY != 0.f) {
        targetY -= std::copysign(angularSpeed, targetY);
        if (std::abs(targetY) <= angularSpeed)
            targetY = 0.f;
    }

    if (path)
        path->finalizeMovement(position, rotation);
    else
        tr.setPositionAndRotation(position, rotation);
}

void PreyBot::FixedUpdate() {
    if (!isMoving)
        return;
    TakePlaceAfterHandOut();
    engine::Transform& tr = transform();
    const glm::vec3 up = tr.up();
    const uint32_t groundMask = path ? path->groundMask : engine::layerBit(0);
    // The ray starts one unit up and is 5 long, so it reaches 4 units below the prey, along the
    // prey's own down.
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(tr.position() + up, -up, hit, kGroundRayLength, groundMask)) {
        // Walked off the object (or handed out away from it).
        ReturnToPool();
        return;
    }
    lastGroundRaycastHit = hit;
    targetRotation = engine::rotations::fromToRotation(up, hit.normal) * tr.rotation();

    // Tested after the ground work, so an immune prey still follows the surface.
    if (gameTime() >= timeToDisableInvis)
        checkCollisions = true;
    else if (!checkCollisions)
        return;

    const float radius = path ? path->radius : 0.25f;
    engine::Physics::overlapCapsule(tr.position() - up, tr.position() + up * 2.f, radius, touchScratch_,
                                    touchMask, true);
    if (touchScratch_.empty())
        return;
    // Only the first collider found counts, so one prey feeds at most one worm even when several
    // touch it.
    engine::GameObject& toucher = touchScratch_.front()->gameObject();
    actorInTouch = nullptr;
    tailInTouch = nullptr;
    if (BaseActor* actor = toucher.getComponent<BaseActor>()) {
        actorInTouch = actor;
        actor->AddScoreAndTail(1, 1);
        actor->ActivateEatAnim();
    } else if (ActorTailPart* part = toucher.getComponent<ActorTailPart>()) {
        tailInTouch = part;
        if (BaseActor* owner = part->thisActor.get())
            owner->AddScoreAndTail(1, 1);
    }
    // Eaten in every case: by nobody when the toucher was neither a head nor a tail part.
    checkCollisions = false;
    ReturnToPool();
}

void PreyBot::ReturnToPool() {
    isMoving = false;
    if (ObjectPooler* pool = ObjectPooler::Instance.get())
        pool->ReturnToPool(&gameObject());
    // A prey of no pool here (placed by hand) is switched off instead.
    if (gameObject().activeSelf())
        gameObject().setActive(false);
    if (destroyWhenDone)
        engine::World::current().destroy(&gameObject());
}
