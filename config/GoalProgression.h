#pragma once
// How the amount of one goal grows with its plays past the tuned levels.
#include <string>

#include "platform/services/JsonFields.h"

struct GoalProgression {
    // "points", "swords", "shrooms" or "dig".
    std::string goalName;
    // The amount at zero plays of this goal.
    int initialAmountToCollect = 0;
    // Added per earlier play of this goal.
    int progressionPerLevel = 0;
    // Upper limit of the amount.
    int maxProgress = 0;

    ORBIT_JSON_FIELDS(GoalProgression, goalName, initialAmountToCollect, progressionPerLevel, maxProgress)
};
