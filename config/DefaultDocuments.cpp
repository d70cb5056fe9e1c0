// The built-in texts of the six remote-config documents, verbatim. A
// document the remote configuration does not supply keeps its text here.
//
// Each text is decoded into a fresh tuning record, so a key left out of a
// text falls back to the record's own default (declared with the record),
// which is not always the value written here: compare SettingsSO or
// LevelProgression with their documents below.
#include "config/DefaultDocuments.h"

namespace {

// ProgressionByLevelNumberSO: one row per tuned level number, and the row for
// every other number. goal 5 is killAll.
constexpr std::string_view kSettingsByNumber = R"json({
  "settingsList": [
    {"number": 1, "botAmount": 1, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 0, "shroomsAmount": 0, "digAmount": 0, "suicideBotBrains": true, "stupidBots": false, "botsEvadePowerups": true, "splatoonMode": true},
    {"number": 2, "botAmount": 2, "botSpeed": 2.7, "goal": 5, "goalAmount": 1, "swordsAmount": 2, "shroomsAmount": 0, "digAmount": 0, "suicideBotBrains": true, "stupidBots": false, "botsEvadePowerups": true, "splatoonMode": true},
    {"number": 3, "botAmount": 2, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 1, "shroomsAmount": 2, "digAmount": 1, "suicideBotBrains": true, "stupidBots": false, "botsEvadePowerups": true, "splatoonMode": true},
    {"number": 4, "botAmount": 3, "botSpeed": 2.7, "goal": 5, "goalAmount": 2, "swordsAmount": 2, "shroomsAmount": 2, "digAmount": 1, "suicideBotBrains": true, "stupidBots": false, "botsEvadePowerups": true, "splatoonMode": true},
    {"number": 5, "botAmount": 3, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 1, "suicideBotBrains": true, "stupidBots": false, "botsEvadePowerups": true, "splatoonMode": true},
    {"number": 6, "botAmount": 3, "botSpeed": 2.7, "goal": 5, "goalAmount": 2, "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 2, "suicideBotBrains": false, "stupidBots": true, "botsEvadePowerups": false, "splatoonMode": true},
    {"number": 7, "botAmount": 3, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 4, "shroomsAmount": 2, "digAmount": 2, "suicideBotBrains": false, "stupidBots": true, "botsEvadePowerups": false, "splatoonMode": true},
    {"number": 8, "botAmount": 4, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 4, "shroomsAmount": 3, "digAmount": 1, "suicideBotBrains": false, "stupidBots": false, "botsEvadePowerups": false, "splatoonMode": true},
    {"number": 9, "botAmount": 4, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 5, "shroomsAmount": 3, "digAmount": 0, "suicideBotBrains": false, "stupidBots": false, "botsEvadePowerups": false, "splatoonMode": true},
    {"number": 10, "botAmount": 4, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 4, "shroomsAmount": 4, "digAmount": 0, "suicideBotBrains": false, "stupidBots": false, "botsEvadePowerups": false, "splatoonMode": true}
  ],
  "defaultForOtherLevelLaps":
    {"number": 0, "botAmount": 5, "botSpeed": 2.7, "goal": 5, "goalAmount": 0, "swordsAmount": 3, "shroomsAmount": 3, "digAmount": 3, "suicideBotBrains": false, "stupidBots": false, "botsEvadePowerups": false, "splatoonMode": true}
})json";

// SettingsSO.
constexpr std::string_view kGeneralSettings = R"json({
  "playerSpeed": 3.3,
  "showTaskWindow": true,
  "tutorialTimeOne": 2,
  "tutorialTimeTwo": 5,
  "pointsPrefabName": "spherePoint",
  "placePointsInterval": 0.5,
  "levelToStartShowTimeUI": 3,
  "levelToStartOfferBoosters": 3,
  "amountAliveBotsToStartChase": 2,
  "rangeAroundPlayerToFindPoint": 5.5,
  "timeAfterLevelStartToShowTimeUI": 60,
  "humansOnGenocideModeSpawnInterval": 1,
  "coefficientOfDecreasingSaveCooldown": 0.6,
  "coefficientOfDecreasingSwitchDirectionCooldown": 0.6
})json";

// PowerUpsSO: seconds, factors and world units per second.
constexpr std::string_view kPowerUpSettings = R"json({
  "shroomsAmountOfBoost": 2.0,
  "shroomsDuration": 8.0,
  "shroomsSpawnInterval": 8.0,
  "colorBlendingInterval": 0.1,
  "swordIncreaseActorRangeCoefficient": 2.5,
  "swordAmountOfBoost": 1.5,
  "swordDuration": 8.0,
  "swordSpawnInterval": 8.0,
  "digSpeed": 7.5,
  "digSpawnInterval": 24.0,
  "spawnSwords": true,
  "spawnShrooms": true,
  "spawnDig": true
})json";

// PlumeModeConfig.
constexpr std::string_view kSplatooneModeSettings = R"json({
  "losingPartsInterval": 0.2,
  "timeOnPlumeToStartLosingParts": 1.0,
  "boostMult": 2.0,
  "plumeWidth": 0.6,
  "lineAlpha": 0.85,
  "boostCheckGap": 15,
  "drawGap": 0.05,
  "additionV": 0.2,
  "additionY": 0.3
})json";

// LevelOrderAndScale: the level order and each level's scale.
constexpr std::string_view kLevelsSettings = R"json({
  "defaultLevels": [
    {"name": "Apple_abstract", "scale": 1.0},
    {"name": "Banana_abstract", "scale": 1.0},
    {"name": "Cola_abstract", "scale": 1.0},
    {"name": "Duck_abstract", "scale": 1.0},
    {"name": "Egypt_abstract", "scale": 1.0},
    {"name": "Head_abstract", "scale": 1.0},
    {"name": "UFO_abstract", "scale": 1.0},
    {"name": "Clock_abstract", "scale": 1.0},
    {"name": "PizzaFlat_abstract", "scale": 1.0},
    {"name": "EarthFlat_abstract", "scale": 1.0}
  ]
})json";

// GoalAndProgressionSettings: the bots' progression per scene, the goal
// amounts past the tuned levels, and which goals may be chosen there.
constexpr std::string_view kProgressionBySceneAndGoals = R"json({
  "progressions": [
    {"sceneName": "Apple_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "Banana_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "Cola_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "Duck_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "Egypt_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "Head_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "UFO_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "Clock_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "EarthFlat_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1},
    {"sceneName": "PizzaFlat_abstract", "defaultBotSaveCooldown": 3.5, "defaultBotSwitchDirectionCooldown": 3.0,
     "defaultProbabilityToGoForLevelGoalOnTurning": 0.03, "decreaseBotSaveCooldownEachNPlayedTimes": 1,
     "decreaseBotSwitchDirectionCooldownEachNPlayedTimes": 1, "growProbabilityToGoForLevelGoalEachNPlayedTimes": 1,
     "decreaseSaveCooldownAmount": 0.125, "decreaseSwitchDirectionAmount": 0.1, "growProbabilityToGoForGoalAmount": 0.025,
     "saveCooldownMinLimit": 1.0, "switchDirectionMinLimit": 1.0, "probabilityToGoForLevelGoalMaxLimit": 0.1}
  ],
  "goalProgressions": [
    {"goalName": "points", "initialAmountToCollect": 20, "progressionPerLevel": 10, "maxProgress": 100},
    {"goalName": "swords", "initialAmountToCollect": 2, "progressionPerLevel": 1, "maxProgress": 5},
    {"goalName": "shrooms", "initialAmountToCollect": 2, "progressionPerLevel": 1, "maxProgress": 5},
    {"goalName": "dig", "initialAmountToCollect": 2, "progressionPerLevel": 1, "maxProgress": 5}
  ],
  "swords": false,
  "shrooms": false,
  "dig": false,
  "points": false,
  "killAll": true
})json";

} // namespace

// Hands out the six texts as one read-only record. The texts must agree with each other when
// edited: the level order and the progressions name the same ten scenes, but the last two stand in
// opposite order, so a position in one list does not fit the other; go by the scene name. The
// tuned rows cover numbers 1 to 10, so level 11 already takes the fallback row with 5 bots and
// three of each power-up. The compiler sees plain strings here: a missing comma or a misspelt key
// builds without complaint and shows only when the text is decoded.
const BuiltInDocumentTexts& BuiltInDocuments() {
    // The entries are matched to the record's members by position, and the order differs from the
    // order in which the texts are defined above: the plume text comes first, then the rows by
    // level number, the power-ups, the general settings, the level order and the progressions. All
    // six constants have the same type, so two swapped entries would still compile and each
    // document would get the other's text. A new document needs its member and its entry at the
    // same position. The record is built once, on the first call, and later calls reuse it.
    static const BuiltInDocumentTexts texts{
        kSplatooneModeSettings, kSettingsByNumber, kPowerUpSettings,
        kGeneralSettings,       kLevelsSettings,   kProgressionBySceneAndGoals,
    };
    // The reference stays valid until the program's static objects are destroyed, so callers may
    // keep it without copying. The constants it is built from are views of string literals, which
    // live as long as the program and need no freeing.
    return texts;
}
