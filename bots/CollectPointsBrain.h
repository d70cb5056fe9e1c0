#pragma once
// The brain of a collectPoints level: points in front of it, now and then
// (half the goal chance) the nearest power-up; it turns away from what lies
// ahead after each save cooldown.
#include "bots/BaseMovementBrain.h"

class CollectPointsBrain : public BaseMovementBrain {
public:
    CollectPointsBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override;
    bool DodgeSaveDue() const override;
};
