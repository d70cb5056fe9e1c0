#pragma once
// The brain of a sword, shroom or dig collection level: with the goal chance
// it goes for the nearest power-up of the goal's kind (searched from the
// player's position when the bot is one short of the goal, to cut the player
// off), otherwise for a point in front of it; it turns away from what lies
// ahead after each save cooldown.
#include "bots/BaseMovementBrain.h"

class CollectLevelTargetsBrain : public BaseMovementBrain {
public:
    CollectLevelTargetsBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override;
    bool DodgeSaveDue() const override;
};
