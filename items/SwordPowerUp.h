#pragma once
// The sword: for its duration the worm is faster, reaches further with its
// contact rays and is in shovel mode (it cuts the tails it touches). With the
// sword booster active the reach, shovel mode and speed effect stay as the
// booster set them; only the speed changes.
#include "items/BasePowerUp.h"

class SwordPowerUp : public BasePowerUp {
public:
    // Factor on the actor's contact reach while armed.
    float actorRangeIncreaseCoefficient = 0.f;
    // The actor's speed and reach when the effect started.
    float defaultActorSpeed = 0.f;
    float defaultActorRange = 0.f;

    PowerUpKind kind() const override { return kindWhenExactly<SwordPowerUp>(PowerUpKind::sword); }

protected:
    eLevelGoal PickUpGoal() const override { return eLevelGoal::collectSwords; }
    void ReadTuning(const PowerUpsSO& settings) override;
    void StartEffect(BaseActor& actor) override;
    void EndEffect(BaseActor* actor) override;

private:
    // The start changed the reach, shovel mode and speed effect (no sword booster).
    bool changedModes_ = false;
    // The actor rode its own plume when the effect started.
    bool boostedAtStart_ = false;
};
