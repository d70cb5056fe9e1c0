#pragma once
// The stored level order, in play order: the level index selects an entry.
// Stored as JSON under "OPENED_LEVELS_DATA".
#include <vector>

#include "config/LevelNameAndScale.h"

struct OpenedLevels {
    std::vector<LevelNameAndScale> openedLevels;

    ORBIT_JSON_FIELDS(OpenedLevels, openedLevels)
};
