#pragma once
// The dig: the worm burrows once through the level object and comes out on
// the far side. It only launches the dig: it attaches, starts the worm's dig
// and detaches in the same frame. A dig taken while digging (or while another
// dig is attached) counts for the goal and is discarded.
#include "items/BasePowerUp.h"

class DigPowerUp : public BasePowerUp {
public:
    PowerUpKind kind() const override { return kindWhenExactly<DigPowerUp>(PowerUpKind::dig); }

protected:
    eLevelGoal PickUpGoal() const override { return eLevelGoal::collectDigs; }
    void ReadTuning(const PowerUpsSO& settings) override;
    bool AbsorbedBy(BaseActor& actor) override;
    void StartEffect(BaseActor& actor) override;
    void EndEffect(BaseActor* actor) override;
};
