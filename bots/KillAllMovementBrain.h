#pragma once
// The brain of a kill-all level. While more than amountBotsToStartChase bots
// are alive (or the bot holds a power-up) it roams: points in front of it,
// now and then the nearest power-up. Once few enough bots are left and it
// holds nothing it hunts: it heads for points near the player and changes
// direction and saves itself more often from then on.
#include "bots/BaseMovementBrain.h"

class KillAllMovementBrain : public BaseMovementBrain {
public:
    static constexpr float kArrivalDistance = 0.05f;
    // A goal item this close to the hunting point is taken instead.
    static constexpr float kGoalItemNearHuntPoint = 2.f;

    int amountBotsToStartChase = 2;
    float saveDecreaseCooldown = 0.6f;
    float switchDirectionDecreaseCooldown = 0.6f;
    float currentSwitchDirectionCooldown = 3.f;
    float currentSaveCooldown = 3.5f;

    KillAllMovementBrain(engine::PathAgent* ai, Bot* bot);
    void ControlChoosingPoints() override;
    void ChooseNewPointToTravel(bool turnAwayOnDodgeSave) override;
    void CheckDodgeSave() override;
    bool DodgeSaveDue() const override;

    // Few enough bots are alive and the bot holds no power-up.
    bool Hunting() const;
};
