/*
 * Steers a bot between goal items and points ahead of it. The overrides hand their cooldowns to
 * the shared base checks, and ChooseNewPointToTravel ends in a single TravelTo on every path.
 */
#include "bots/CollectLevelTargetsBrain.h"

CollectLevelTargetsBrain::CollectLevelTargetsBrain(engine::PathAgent* ai_, Bot* bot_)
    : BaseMovementBrain(ai_, bot_) {}

void CollectLevelTargetsBrain::ControlChoosingPoints() {
    ControlChoosingPointsWith(switchDirectionCooldown, 0.7f);
}

void CollectLevelTargetsBrain::CheckDodgeSave() {
    CheckDodgeSaveWith(saveCooldown);
}

bool CollectLevelTargetsBrain::DodgeSaveDue() const {
    return DodgeSaveDueWith(saveCooldown);
}

void CollectLevelTargetsBrain::ChooseNewPointToTravel(bool turnAway) {
    if (turnAway) {
        // A dodge drops the chase and returns before the goal roll, so it cannot be overridden by
        // an item.
        chaseTarget = false;
        TravelTo(GetPoint(ePointType::pointToDodge));
        return;
    }
    if (Chance(probabilityToGoForLevelGoalOnTurning)) {
        const glm::vec3 from = BotPosition();
        const glm::vec3 reference = OneShortOfGoal() ? PlayerPositionOr(from) : from;
        TravelTo(GoalItem(reference, true));
    } else {
        TravelTo(GetFrontPoint());
    }
}
