#pragma once
// How often one goal was won past the tuned levels (or skipped).
#include "config/SharedTypes.h"
#include "platform/services/JsonFields.h"

struct LevelGoalWithPlayedTimes {
    int playedTimes = 0;
    // Stored as its integer value.
    eLevelGoal type{};

    LevelGoalWithPlayedTimes() = default;
    LevelGoalWithPlayedTimes(int playedTimes, eLevelGoal type) : playedTimes(playedTimes), type(type) {}

    ORBIT_JSON_FIELDS(LevelGoalWithPlayedTimes, playedTimes, type)
};
