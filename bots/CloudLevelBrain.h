#pragma once
// The brain of a cloud level: like the collection brain, but its ordinary
// points lie under the food cloud (within 3.5 units of the point below it),
// and it saves itself twice as often.
//
// The cloud is the level's CloudBot::Instance; without a cloud the bot takes
// points in front of it.
#include "bots/BaseMovementBrain.h"

class CloudLevelBrain : public BaseMovementBrain {
public:
    static constexpr float kRangeAroundCloud = 3.5f;

    CloudLevelBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override;
    bool DodgeSaveDue() const override;
};
