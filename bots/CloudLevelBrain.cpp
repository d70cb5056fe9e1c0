/*
 * Picks travel targets on a cloud level: a dodge point when turning away, a goal item on a won
 * roll, otherwise a point near the cloud.
 */
#include "bots/CloudLevelBrain.h"

#include "bots/CloudBot.h"
#include "platform/core/Transform.h"

CloudLevelBrain::CloudLevelBrain(engine::PathAgent* ai_, Bot* bot_) : BaseMovementBrain(ai_, bot_) {
    // Both dodge checks read this halved value; a base of 4 would become 2.
    saveCooldown *= 0.5f;
}

void CloudLevelBrain::ControlChoosingPoints() {
    ControlChoosingPointsWith(switchDirectionCooldown, 0.7f);
}

void CloudLevelBrain::CheckDodgeSave() {
    CheckDodgeSaveWith(saveCooldown);
}

bool CloudLevelBrain::DodgeSaveDue() const {
    return DodgeSaveDueWith(saveCooldown);
}

void CloudLevelBrain::ChooseNewPointToTravel(bool turnAway) {
    if (turnAway) {
        chaseTarget = false;
        TravelTo(GetDodgePoint(false));
        return;
    }
    if (Chance(probabilityToGoForLevelGoalOnTurning)) {
        const glm::vec3 from = BotPosition();
        // One short of the goal, the search is centred on the player instead of the bot.
        const glm::vec3 reference = OneShortOfGoal() ? PlayerPositionOr(from) : from;
        TravelTo(GoalItem(reference, true));
        return;
    }
    const CloudBot* cloud = CloudBot::Instance.get();
    TravelTo(cloud ? GetPoint(cloud->transform().position(), kRangeAroundCloud) : GetFrontPoint());
}
