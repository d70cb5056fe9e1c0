/*
 * Turns a level goal and its amount into one visible, filled goal window. FillCorrectWindow first
 * refreshes the food kind through PickCorrectPointType, then maps the goal to a window kind and
 * the parts of its sentence. It shows the first window of that kind and passes the same kind to
 * the leaderboard. Awake publishes the component through Instance and OnDestroy withdraws it.
 */
#include "ui/TaskWindowController.h"

#include <string>

#include "config/CurrentLevel.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "ui/Leaderboard.h"
#include "ui/TaskWindow.h"

void TaskWindowController::Awake() {
    Instance = this;
}

void TaskWindowController::OnDestroy() {
    // Instance is cleared only while it still points here, so a controller that has since replaced
    // this one stays reachable.
    if (Instance.get() == this)
        Instance.reset();
}

void TaskWindowController::PickCorrectPointType() {
    const CurrentLevel* level = CurrentLevel::get();
    const std::string name =
        level ? level->generalSettings().pointsPrefabName : SettingsSO{}.pointsPrefabName;
    if (name == "berry")
        LevelPointsType = eTaskType::berry;
    else if (name == "pumpkin")
        LevelPointsType = eTaskType::pumpkin;
    else if (name == "watermelon")
        LevelPointsType = eTaskType::watermellon;
    else if (name == "spherePoint")
        LevelPointsType = eTaskType::sphere;
    else {
        // An unknown name is logged but still yields a usable kind, so a food goal can go on to
        // look for a window.
        LevelPointsType = eTaskType::sphere;
        engine::Log::error(kPointTypeError, this);
    }
}

void TaskWindowController::FillCorrectWindow(eLevelGoal goalType, int goalAmount) {
    PickCorrectPointType();
    eTaskType type;
    const char* task;
    const char* object;
    switch (goalType) {
    case eLevelGoal::collectPoints:
        // With pointsPrefabName "berry" this selects the berry window, and an amount of 30 reads
        // "Collect 30 of this".
        type = LevelPointsType;
        task = "Collect";
        object = "of this";
        break;
    case eLevelGoal::collectShrooms:
        type = eTaskType::shroom;
        task = "Grow UP";
        object = "times";
        break;
    case eLevelGoal::collectDigs:
        type = eTaskType::dig;
        task = "Dig in";
        object = "times";
        break;
    case eLevelGoal::collectSwords:
        type = eTaskType::sword;
        task = "Arm yourself";
        object = "times";
        break;
    case eLevelGoal::killAll:
        type = eTaskType::killAll;
        task = "Kill";
        object = "All";
        break;
    default:
        // Another goal leaves the windows and the leaderboard untouched, though LevelPointsType
        // has already been refreshed.
        return;
    }
    // Null entries are skipped and the first match ends the search. Other windows are not switched
    // off here.
    for (TaskWindow* window : taskWindows) {
        if (!window || window->windowTaskType != type)
            continue;
        window->gameObject().setActive(true);
        window->FillWindow(task, std::to_string(goalAmount), object);
        break;
    }
    if (Leaderboard* board = Leaderboard::Instance.get())
        board->SetupInGameIcons(type);
}
