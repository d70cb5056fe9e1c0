/*
 * Carries a burrowing worm through the level by setting its transform directly, frame by frame,
 * then hands it back to the path agent. The far side, path and final rotation are worked out once
 * at the start; the loop follows them by a share that grows from 0 to 1. Results outside the
 * transform go to the worm's fields through the gear pointers.
 */
#include "actors/DigRoutine.h"

#include <algorithm>

#include "actors/ActorLinks.h"
#include "actors/BaseActor.h"
#include "config/CurrentLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/nav/PathAgent.h"
#include "platform/physics/Colliders.h"

namespace {

constexpr glm::vec3 kWorldUp{0.f, 1.f, 0.f};

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

bool levelPaused() {
    return CurrentLevel::stage() == eLevelStage::pause;
}

// The burst where the worm comes out: a copy of fx just under the exit
// point, standing on its normal, larger by the shroom boost while the worm
// rages. nullptr when fx is empty.
engine::GameObject* spawnDigOutFx(const BaseActor& worm, const engine::Template& fx, const glm::vec3& point,
                                  const glm::vec3& normal) {
    if (!fx.valid())
        return nullptr;
    engine::GameObject* copy =
        fx.instantiate(point - normal * 0.1f, engine::rotations::fromToRotation(kWorldUp, normal));
    if (copy && worm.inRageMode)
        copy->transform().setLocalScale(copy->transform().localScale() *
                                        ActorLinks::powerUps().shroomsAmountOfBoost);
    return copy;
}

} // namespace

engine::Routine DigRoutine(BaseActor& worm, DigGear gear, DigRules rules) {
    engine::Transform& tr = worm.transform();
    engine::PathAgent* ai = gear.ai;
    // Taken before the worm turns: the loop changes tr.up(), so reading it later would bend the
    // path.
    const glm::vec3 dir = -tr.up();
    const glm::vec3 start = tr.position();
    glm::vec3 target = start;
    engine::RaycastHit hit;
    // The 150 units carry the ray 50 past the worm's starting point.
    const bool farSide = engine::Physics::raycast(start + dir * 100.f, -dir, hit, 150.f, rules.mask);
    // Meaningful only when farSide is true; the uses below are guarded by farSide or holdGround.
    const engine::GroundHit farGround{hit.point, hit.normal};
    const bool holdGround = farSide && rules.holdFarGround;
    if (farSide)
        target = hit.point + hit.normal * 0.3f;
    if (ai && holdGround)
        ai->setLastGroundHit(farGround);
    if (ai)
        ai->setDestination(target);
    const glm::vec3 exitNormal = farSide ? hit.normal : tr.up();
    // When the exit normal is exactly opposite to the worm's up, the look rotation's up equals
    // tr.up(), and the first factor turns it onto exitNormal.
    const glm::quat finalRot = engine::rotations::fromToRotation(tr.up(), exitNormal) *
                               engine::rotations::lookRotation(rules.exitLook, -exitNormal);
    // For example, a way of 20 at digSpeed 5 gives a difference of 0.25 and a dig of four seconds,
    // while a way of 3 is capped at 1.
    const float way = glm::distance(start, target);
    // InverseLerp(0, way, digSpeed): digSpeed / way, at most 1.
    const float difference = way > 0.f ? clamp01(gear.digSpeed / way) : 0.f;
    float transition = 0.f;
    if (rules.waitFrameFirst)
        co_await engine::NextFrame{};

    // Without a far side the target is the start, so way and difference are 0 and the loop, which
    // reads hit, is skipped.
    while (difference > 0.f) {
        const float dt = engine::World::current().time().deltaTime();
        if (rules.turnForwardShortest)
            tr.setRotation(engine::rotations::fromToRotation(tr.forward(), dir) * tr.rotation());
        else
            tr.setRotation(engine::rotations::lookRotation(dir, kWorldUp));
        transition += difference * dt;
        tr.setPosition(glm::mix(start, target, clamp01(transition)));
        // The worm was just pointed along dir, so transition acts as the share of the turn from
        // there to finalRot, which it reaches at 1.
        tr.setRotation(glm::normalize(glm::slerp(tr.rotation(), finalRot, clamp01(transition))));
        if (ai && holdGround)
            ai->setLastGroundHit(farGround);
        if (transition >= 0.75f && !*gear.fxSpawned) {
            *gear.fxSpawned = true;
            if (gear.digOutFx->valid())
                *gear.spawnedFxGO = spawnDigOutFx(worm, *gear.digOutFx, hit.point, hit.normal);
        }
        // Leaving before the wait makes the hand-over below run in the frame of arrival.
        if (transition >= 1.f)
            break;
        co_await engine::NextFrame{};
    }

    if (ai) {
        // The agent must know the new ground before movementUpdate works out a step from it.
        if (farSide)
            ai->setLastGroundHit(farGround);
        glm::vec3 nextPosition;
        glm::quat nextRotation;
        ai->movementUpdate(engine::World::current().time().deltaTime(), nextPosition, nextRotation);
        if (rules.settleWhereAgentSteps) {
            ai->finalizeMovement(nextPosition, nextRotation);
            if (holdGround)
                ai->setLastGroundHit(farGround);
            ai->setDestination(tr.forward());
        } else {
            ai->finalizeMovement(tr.position(), tr.rotation());
        }
        if (!levelPaused())
            ai->setCanMove(true);
    }
    // Cleared before the wait, so the worm is free while its effect is still showing.
    worm.setIsDigging(false);
    co_await engine::WaitSeconds{rules.fxSeconds};
    *gear.fxSpawned = false;
    if (engine::GameObject* fx = gear.spawnedFxGO->get()) {
        fx->setParent(&worm.gameObject());
        fx->setActive(false);
    }
    gear.spawnedFxGO->reset();
}
