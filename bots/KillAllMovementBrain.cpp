/*
 * Steers a bot that wanders and collects while many bots live, then hunts the player once few
 * remain. Hunting is evaluated anew at each choice of point, and the first choice made while
 * hunting switches the two current cooldowns to their scaled values, which the timing overrides
 * then use.
 */
#include "bots/KillAllMovementBrain.h"

#include "bots/Bot.h"
#include "bots/BotsController.h"
#include "config/CurrentLevel.h"

KillAllMovementBrain::KillAllMovementBrain(engine::PathAgent* ai_, Bot* bot_) : BaseMovementBrain(ai_, bot_) {
    // Working copies, so the base cooldowns stay unchanged as the source for later scaling.
    currentSwitchDirectionCooldown = switchDirectionCooldown;
    currentSaveCooldown = saveCooldown;
    // Without a level the default settings supply the three values below.
    SettingsSO general;
    if (const CurrentLevel* level = CurrentLevel::get())
        general = level->generalSettings();
    amountBotsToStartChase = general.amountAliveBotsToStartChase;
    saveDecreaseCooldown = general.coefficientOfDecreasingSaveCooldown;
    switchDirectionDecreaseCooldown = general.coefficientOfDecreasingSwitchDirectionCooldown;
}

void KillAllMovementBrain::ControlChoosingPoints() {
    ControlChoosingPointsWith(currentSwitchDirectionCooldown, kArrivalDistance);
}

void KillAllMovementBrain::CheckDodgeSave() {
    CheckDodgeSaveWith(currentSaveCooldown);
}

bool KillAllMovementBrain::DodgeSaveDue() const {
    return DodgeSaveDueWith(currentSaveCooldown);
}

bool KillAllMovementBrain::Hunting() const {
    const BotsController* controller = BotsController::Instance.get();
    const int alive = controller ? static_cast<int>(controller->aliveBots.size()) : 0;
    const bool holdsSomething = bot && !bot->ActivePowerUps.empty();
    // With a threshold of 3, a bot holding no power-up hunts at 3 alive but not at 4.
    return !(alive > amountBotsToStartChase || holdsSomething);
}

void KillAllMovementBrain::ChooseNewPointToTravel(bool turnAway) {
    if (turnAway)
        chaseTarget = false;
    const bool goFor = !turnAway && Chance(probabilityToGoForLevelGoalOnTurning * 0.5f);
    if (!Hunting()) {
        if (goFor)
            TravelTo(GoalItem(BotPosition(), true));
        else
            TravelTo(turnAway ? GetPoint(ePointType::pointToDodge) : GetFrontPoint());
        return;
    }
    // Scaled from the base value each time, so repeated calls do not compound: 2 with a factor of
    // 0.5 stays at 1.
    currentSwitchDirectionCooldown = switchDirectionCooldown * switchDirectionDecreaseCooldown;
    currentSaveCooldown = saveCooldown * saveDecreaseCooldown;
    if (turnAway) {
        TravelTo(GetPoint(ePointType::pointToDodogeWithSmoothRotate));
        return;
    }
    const glm::vec3 huntPoint = GetCloseToPlayerPoint();
    if (goFor) {
        const glm::vec3 item = GoalItem(BotPosition(), false);
        // An item is worth the detour only when it lies close to the hunt point; otherwise the
        // hunt goes on.
        if (glm::distance(item, huntPoint) < kGoalItemNearHuntPoint) {
            TravelTo(item);
            return;
        }
    }
    TravelTo(huntPoint);
}
