#pragma once
// The play history of the goals, stored as JSON under "PLAYED_GOALS_DATA":
// {"points":{"playedTimes":0,"type":1},"shrooms":{...},"dig":{...},"swords":{...},"killAll":{...}}
#include "config/LevelGoalWithPlayedTimes.h"

struct PlayedGoalsCounter {
    LevelGoalWithPlayedTimes points{0, eLevelGoal::collectPoints};
    LevelGoalWithPlayedTimes shrooms{0, eLevelGoal::collectShrooms};
    LevelGoalWithPlayedTimes dig{0, eLevelGoal::collectDigs};
    LevelGoalWithPlayedTimes swords{0, eLevelGoal::collectSwords};
    LevelGoalWithPlayedTimes killAll{0, eLevelGoal::killAll};

    ORBIT_JSON_FIELDS(PlayedGoalsCounter, points, shrooms, dig, swords, killAll)
};
