#pragma once
// A bot that throws itself at the player: the bot at index k of the alive
// list heads for the player at every new point chosen more than 3k seconds
// after its brain was made, while it holds no power-up; otherwise it goes to
// a point in front of it. It never turns away, and casts side rays too
// (Bot::CheckRays).
#include "bots/BaseMovementBrain.h"

class SuicideBrain : public BaseMovementBrain {
public:
    static constexpr double kSecondsPerPlace = 3.0;

    // When the brain was made.
    double startTime = 0.0;

    SuicideBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override {}
};
