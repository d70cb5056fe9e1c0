/*
 * Finds a level's tuning row by linear scan, falling back to the shared default row.
 */
#include "config/ProgressionByLevelNumberSO.h"

const LevelNumberAndSettings& ProgressionByLevelNumberSO::GetSettings(int levelNumber) const {
    for (const LevelNumberAndSettings& row : settingsList)
        if (row.number == levelNumber)
            return row;
    return defaultForOtherLevelLaps;
}
