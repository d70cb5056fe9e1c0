#include "bots/CloudLevelBrain.h"

CloudLevelBrain::CloudLevelBrain(engine::PathAgent* ai_, Bot* bot_) : BaseMovementBrain(ai_, bot_) {
    saveCooldown *= 0.5f;
}

void CloudLevelBrain::ControlChoosingPoints() { ControlChoosingPointsWith(switchDirectionCooldown, 0.7f); }

void CloudLevelBrain::CheckDodgeSave() { CheckDodgeSaveWith(saveCooldown); }

void CloudLevelBrain::ChooseNewPointToTravel(bool turnAway) {
    if (turnAway) {
        chaseTarget = false;
        TravelTo(GetDodgePoint(false));
        return;
    }
    if (Chance(probabilityToGoForLevelGoalOnTurning)) {
        const glm::vec3 from = BotPosition();
        const glm::vec3 reference = OneShortOfGoal() ? PlayerPositionOr(from) : from;
        TravelTo(GoalItem(reference, true));
        return;
    }
    const std::optional<glm::vec3> cloud = cloudPosition ? cloudPosition() : std::nullopt;
    TravelTo(cloud ? GetPoint(*cloud, kRangeAroundCloud) : GetFrontPoint());
}
