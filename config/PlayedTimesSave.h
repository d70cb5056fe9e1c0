#pragma once
// The play history of the scenes, stored as JSON under "PLAYED_TIMES_DATA":
// {"nameAndPlayedTimes":[{"name":"Apple_abstract","playedTimes":2},...]}
#include <vector>

#include "config/SceneNameAndPlayedTimes.h"

struct PlayedTimesSave {
    std::vector<SceneNameAndPlayedTimes> nameAndPlayedTimes;

    ORBIT_JSON_FIELDS(PlayedTimesSave, nameAndPlayedTimes)
};
