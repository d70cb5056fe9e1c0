#pragma once
// The shroom: for its duration the worm is enlarged (to 10 × its boost, twice
// its size with the built-in tuning) and in rage mode (it kills the worms
// whose tails it touches). A second shroom while one acts adds its duration
// to the running one.
#include "items/BasePowerUp.h"

class ShroomPowerUp : public BasePowerUp {
public:
    // The worm's normal scale, restored at the end.
    float defaultActorScale = 10.f;

    PowerUpKind kind() const override { return kindWhenExactly<ShroomPowerUp>(PowerUpKind::shroom); }

protected:
    eLevelGoal PickUpGoal() const override { return eLevelGoal::collectShrooms; }
    void ReadTuning(const PowerUpsSO& settings) override;
    void StartEffect(BaseActor& actor) override;
    void EndEffect(BaseActor* actor) override;
};
