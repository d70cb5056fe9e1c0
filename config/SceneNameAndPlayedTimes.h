#pragma once
// How often one scene was won (or skipped). A value record.
#include <string>

#include "platform/services/JsonFields.h"

struct SceneNameAndPlayedTimes {
    std::string name;
    int playedTimes = 0;

    ORBIT_JSON_FIELDS(SceneNameAndPlayedTimes, name, playedTimes)
};
