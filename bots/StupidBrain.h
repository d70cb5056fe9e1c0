#pragma once
// A bot that wanders: a new point in front of it every half switch cooldown
// or when it is within 1 unit of its point; it never turns away from what
// lies ahead.
#include "bots/BaseMovementBrain.h"

class StupidBrain : public BaseMovementBrain {
public:
    StupidBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override {}
};
