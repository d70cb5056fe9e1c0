/*
 * Steers a bot mostly to points ahead of it, using the base class for timing and dodge checks.
 */
#include "bots/CollectPointsBrain.h"

CollectPointsBrain::CollectPointsBrain(engine::PathAgent* ai_, Bot* bot_) : BaseMovementBrain(ai_, bot_) {}

void CollectPointsBrain::ControlChoosingPoints() {
    ControlChoosingPointsWith(switchDirectionCooldown, 1.f);
}

void CollectPointsBrain::CheckDodgeSave() {
    CheckDodgeSaveWith(saveCooldown);
}

bool CollectPointsBrain::DodgeSaveDue() const {
    return DodgeSaveDueWith(saveCooldown);
}

void CollectPointsBrain::ChooseNewPointToTravel(bool turnAway) {
    if (turnAway) {
        chaseTarget = false;
        TravelTo(GetPoint(ePointType::pointToDodge));
        return;
    }
    // Half the goal chance: 0.4 would send the bot for an item on 0.2 of the rolls.
    if (Chance(probabilityToGoForLevelGoalOnTurning * 0.5f))
        TravelTo(GoalItem(BotPosition(), true));
    else
        TravelTo(GetFrontPoint());
}
