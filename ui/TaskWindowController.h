#pragma once
// Shows on the menu screen what the level asks of the player: it picks the
// goal window for the level's goal (and, for food goals, the level's kind of
// food), writes the sentence into it and tells the leaderboard which goal
// icon to show during the match.
#include <vector>

#include "config/SharedTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class TaskWindow;

class TaskWindowController : public engine::Component {
public:
    static constexpr const char* kPointTypeError = "Point type is incorrect";

    static inline engine::Ref<TaskWindowController> Instance;

    // The food kind of this level.
    eTaskType LevelPointsType = eTaskType::sphere;
    // Editor value: one window per goal icon kind.
    std::vector<TaskWindow*> taskWindows;

    // Called by the level manager at its first frame.
    void FillCorrectWindow(eLevelGoal goalType, int goalAmount);
    // The food kind named by the general settings' pointsPrefabName.
    void PickCorrectPointType();

    void Awake() override;
    void OnDestroy() override;
};
