#pragma once
// The tuning rows by level number, decoded from "settingsByNumber".
#include <vector>

#include "config/LevelNumberAndSettings.h"
#include "config/OrbitGameConfig.h"

struct ProgressionByLevelNumberSO {
    static constexpr const char* kLogPrefix = "SETTINGS_BY_LEVEL_NUM: ";
    static constexpr const char* kDocumentName = "settingsByNumber";
    static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::settingsByNumber;

    // One row per explicitly tuned level number.
    std::vector<LevelNumberAndSettings> settingsList;
    // The row of every level number not listed.
    LevelNumberAndSettings defaultForOtherLevelLaps;

    // The first row of settingsList (in list order) whose number equals
    // levelNumber, else defaultForOtherLevelLaps. The row is this record's
    // own, not a copy; it stays valid while the record is neither changed nor
    // destroyed.
    const LevelNumberAndSettings& GetSettings(int levelNumber) const;

    ORBIT_JSON_FIELDS(ProgressionByLevelNumberSO, settingsList, defaultForOtherLevelLaps)
};
