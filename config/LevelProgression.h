#pragma once
// One scene's bot difficulty progression (an entry of "progressions" in the
// document "progressionBySceneAndGoals"), read by the bot brains together
// with the scene's play count. The defaults are the record's own; the
// built-in document differs for the "each N played times" counts and for
// decreaseSaveCooldownAmount (DefaultDocuments.cpp). Cooldowns are seconds.
#include <string>

#include "platform/services/JsonFields.h"

struct LevelProgression {
    std::string sceneName;
    float defaultBotSaveCooldown = 3.5f;
    float defaultBotSwitchDirectionCooldown = 3.f;
    float defaultProbabilityToGoForLevelGoalOnTurning = 0.03f;
    int decreaseBotSaveCooldownEachNPlayedTimes = 2;
    int decreaseBotSwitchDirectionCooldownEachNPlayedTimes = 2;
    int growProbabilityToGoForLevelGoalEachNPlayedTimes = 2;
    float decreaseSaveCooldownAmount = 0.1f;
    float decreaseSwitchDirectionAmount = 0.1f;
    float growProbabilityToGoForGoalAmount = 0.025f;
    float saveCooldownMinLimit = 1.f;
    float switchDirectionMinLimit = 1.f;
    float probabilityToGoForLevelGoalMaxLimit = 0.1f;

    ORBIT_JSON_FIELDS(LevelProgression, sceneName, defaultBotSaveCooldown, defaultBotSwitchDirectionCooldown,
                      defaultProbabilityToGoForLevelGoalOnTurning, decreaseBotSaveCooldownEachNPlayedTimes,
                      decreaseBotSwitchDirectionCooldownEachNPlayedTimes,
                      growProbabilityToGoForLevelGoalEachNPlayedTimes, decreaseSaveCooldownAmount,
                      decreaseSwitchDirectionAmount, growProbabilityToGoForGoalAmount, saveCooldownMinLimit,
                      switchDirectionMinLimit, probabilityToGoForLevelGoalMaxLimit)
};
