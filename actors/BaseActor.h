#pragma once
// The common base of every worm: the player's `Player` and the bots' `Bot`.
//
// It holds the state that power-ups, plume mode, the level goal and the
// contact rules read and write on any worm, and declares the operations
// through which the rest of the game acts on a worm without knowing which
// kind it is. The order of the virtual operations below is fixed; both
// implementations keep it.
//
// Speeds are world units per second; a worm's normal uniform scale is 10.
#include <vector>

#include "actors/HeldPowerUp.h"
#include "actors/PowerUpTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace engine {
class GameObject;
}

class BaseActor : public engine::Component {
public:
    // The actor's normal speed; the speed rule compares requests against it.
    float defaultSpeed = 0.f;
    // Speed ADDED to defaultSpeed while a sword acts on the actor.
    float swordSpeedMult = 0.f;
    // Factor on defaultSpeed while the actor rides its own plume (set by the plume).
    float plumeSpeedMult = 1.f;
    // On its own plume and sped up.
    bool boostedFromPlume = false;
    // Enlarged by a shroom: kills the worms whose tails it touches.
    bool inRageMode = false;
    // Armed with a sword: cuts the tails it touches.
    bool inShovelMode = false;
    // The worm whose head or tail ended this one's life, set by the contact
    // that killed it (none for a death without a killer). Read by the match
    // summaries; never changes a rule.
    engine::Ref<BaseActor> killedBy;
    // Remembers the killer, then dies.
    void DieBy(BaseActor* killer) {
        killedBy = killer;
        Die();
    }
    // Power-ups acting on the actor, in order of pick-up; they add and remove
    // themselves.
    std::vector<HeldPowerUp*> ActivePowerUps;

    // ---- the contract, in slot order ----
    // 1, 2: the current speed (the path agent's maximum speed); a write is a
    // request that the implementation's speed rule turns into a target.
    virtual float actorSpeed() const = 0;
    virtual void setActorSpeed(float value) = 0;
    // 3, 4: burrowing through the level object.
    virtual bool IsDigging() const = 0;
    virtual void setIsDigging(bool value) = 0;
    // 5, 6
    virtual bool IsDead() const = 0;
    virtual void setIsDead(bool value) = 0;
    // 7, 8: points toward the level goal; written by the level goal only.
    virtual int levelGoalScore() const = 0;
    virtual void setLevelGoalScore(int value) = 0;
    // 9, 10: reach of the contact rays, world units.
    virtual float detectCollisionsRange() const = 0;
    virtual void setDetectCollisionsRange(float value) = 0;
    // 11: the score the leaderboard shows.
    virtual int GetScore() = 0;
    // 12: rescales head and tail uniformly; 10 is the normal size.
    virtual void SetScale(float scaleFactor) = 0;
    // 13
    virtual void Die() = 0;
    // 14: credits goal points and grows the tail.
    virtual void AddScoreAndTail(int score, int tailPartsCount) = 0;
    // 15: cuts the tail at the given segment object.
    virtual void SplitTail(engine::GameObject* tailPart) = 0;
    // 16: drops the last segment.
    virtual void KillLastTailPart() = 0;
    // 17: seconds.
    virtual void StartColorBlending(float blendingDuration) = 0;
    // 18
    virtual void EnableSpeedFX(bool isActive) = 0;
    // 19: the goal leader's crown.
    virtual void EnableCrown(bool enable) = 0;
    // 20: starts burrowing.
    virtual void Dig() = 0;
    // 21: an eSkinName value; 0 is the plain coloured look.
    virtual void ChangeSkin(int skinIndex) = 0;
    // 22
    virtual void ActivateEatAnim() = 0;

    // ---- helpers ----
    // Some entry of ActivePowerUps is of the given kind.
    bool hasActivePowerUpOfKind(PowerUpKind kind) const;
};
