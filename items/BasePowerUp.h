#pragma once
// The base of the three power-ups lying on the level surface (sword, shroom,
// dig). A worm that touches one makes it fly to its head (PoolObject); on
// arrival PrepareAction attaches the power-up to the worm, and from the next
// frame on the power-up's effect step starts the effect, keeps its end time
// (paused time does not count) and ends it, after which the object goes back
// to its pool. Each pick-up counts one unit towards the level goal of its
// kind.
//
// BasePowerUp also keeps the list of every power-up object enabled in the
// scene, in the order they were enabled, and tells the bots where the nearest
// power-up of a kind lies.
#include <glm/glm.hpp>
#include <typeinfo>
#include <vector>

#include "actors/HeldPowerUp.h"
#include "actors/PowerUpTypes.h"
#include "config/SharedTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BaseActor;
struct PowerUpsSO;

namespace engine {
class Collider;
class GameObject;
class Renderer;
} // namespace engine

class BasePowerUp : public engine::Component, public HeldPowerUp {
public:
    // Every enabled power-up object, in the order enabled. An object whose
    // effect is running stays in it (it is hidden, not disabled). Entries of
    // objects already destroyed are skipped by every reader.
    static inline std::vector<engine::Ref<BasePowerUp>> powerUps;

    // Set on the template.
    engine::Renderer* mRenderer = nullptr;
    engine::Collider* mCollider = nullptr;
    // Optional looping effect object.
    engine::GameObject* mContinuousFX = nullptr;
    // From the power-up tuning at the object's first frame.
    float amountOfBoost = 0.f;
    // Seconds.
    float boostDuration = 0.f;
    // Game time at which the effect ends. Before the effect starts it holds
    // the extensions stacked onto it by duplicate pick-ups.
    double endTime = 0.0;
    engine::Ref<BaseActor> actorToManipulate;
    // Attached to an actor.
    bool active = false;
    // The effect has been applied.
    bool inited = false;
    // A power-up made outside the pools (a debug gift when its pool had none
    // left): destroyed instead of returned when it is done.
    bool destroyWhenDone = false;

    // Which of the three power-ups this is; `other` for any other class,
    // including one derived from the three.
    PowerUpKind kind() const override = 0;

    // Called when the flight to the actor ends, the same for every kind: with
    // no actor (it has gone) the power-up goes back to its pool; otherwise the
    // pick-up counts one unit of the kind's goal, and the power-up attaches
    // unless the actor absorbs it as a duplicate (it then goes back to its
    // pool).
    virtual void PrepareAction(BaseActor* actor);

    // Hides the object: renderer, collider and looping effect off.
    void DisableThisGO();
    // Detached and shown again: flags cleared, no actor, endTime 0, renderer,
    // collider and looping effect on.
    void ResetThis();

    // The position of the power-up nearest to pos (straight line; on equal
    // distance the one enabled earlier) of the kind the goal asks for
    // (SwordPowerUp for collectSwords, ShroomPowerUp for collectShrooms,
    // DigPowerUp for collectDigs, any kind for the other goals); with none, a
    // point 5 units from pos in a random direction.
    static glm::vec3 GetClosestPowerUp(eLevelGoal type, const glm::vec3& pos);
    // The enabled power-ups now, in the order enabled (dead entries dropped).
    static std::vector<BasePowerUp*> EnabledPowerUps();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

protected:
    // Reads amountOfBoost, boostDuration and the kind's own values.
    virtual void ReadTuning(const PowerUpsSO& settings) = 0;
    // The effect's start on an actor that is active and enabled.
    virtual void StartEffect(BaseActor& actor) = 0;
    // The effect's end; actor is nullptr when the actor has been destroyed.
    virtual void EndEffect(BaseActor* actor) = 0;

    // Counts one unit of the goal towards the level goal for the actor.
    static void CountForGoal(BaseActor* actor, eLevelGoal goal);
    // The level goal one pick-up of this kind counts towards.
    virtual eLevelGoal PickUpGoal() const = 0;
    // The duplicate rule of the shroom and the sword: a running one of the
    // same kind on the actor takes this one's duration on (durations stack).
    // A kind with another rule overrides it.
    virtual bool AbsorbedBy(BaseActor& actor);
    // Attaches this power-up to the actor (its ActivePowerUps gets it).
    void Attach(BaseActor& actor);
    // The running power-up of exactly this object's class on the actor, or nullptr.
    BasePowerUp* SameKindOn(const BaseActor& actor) const;
    // Takes this power-up out of the actor's ActivePowerUps.
    void Detach(BaseActor& actor);
    // Back to its pool (or destroyed, for a power-up made outside the pools).
    void ReturnToPool();
    // Seconds of game time now.
    static double Now();
    // k when this object is exactly a T (not of a class derived from T), else `other`.
    template <class T> PowerUpKind kindWhenExactly(PowerUpKind k) const {
        return typeid(*this) == typeid(T) ? k : PowerUpKind::other;
    }
};
