#pragma once
// The general tuning of a level, decoded from "generalSettings". The field
// defaults are the record's own; the built-in document sets other values for
// several of them (DefaultDocuments.cpp).
#include <string>

#include "config/OrbitGameConfig.h"
#include "platform/services/JsonFields.h"

struct SettingsSO {
    static constexpr const char* kLogPrefix = "GENERAL: ";
    static constexpr const char* kDocumentName = "generalSettings";
    static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::generalSettings;

    // The player's crawling speed.
    float playerSpeed = 3.5f;
    // Seconds between food-point placements.
    float placePointsInterval = 0.5f;
    // The same interval in the food generator's alternative mode (seconds).
    float humansOnGenocideModeSpawnInterval = 1.5f;
    int amountAliveBotsToStartChase = 2;
    // Radius around the player for food placement (world units).
    float rangeAroundPlayerToFindPoint = 4.f;
    float coefficientOfDecreasingSwitchDirectionCooldown = 0.5f;
    float coefficientOfDecreasingSaveCooldown = 0.33f;
    // Show the goal window before the level.
    bool showTaskWindow = true;
    // The kind of food point: the food template of the pool "Points".
    std::string pointsPrefabName = "berry";
    // First level number whose start button opens the booster offer.
    int levelToStartOfferBoosters = 3;
    // First level number with the pause-after-play-time offer.
    int levelToStartShowTimeUI = 0;
    // Seconds of play before that pause.
    float timeAfterLevelStartToShowTimeUI = 0.f;
    // Seconds before the first tutorial window, and between the windows.
    float tutorialTimeOne = 2.f;
    float tutorialTimeTwo = 5.f;

    ORBIT_JSON_FIELDS(SettingsSO, playerSpeed, placePointsInterval, humansOnGenocideModeSpawnInterval,
                      amountAliveBotsToStartChase, rangeAroundPlayerToFindPoint,
                      coefficientOfDecreasingSwitchDirectionCooldown, coefficientOfDecreasingSaveCooldown,
                      showTaskWindow, pointsPrefabName, levelToStartOfferBoosters, levelToStartShowTimeUI,
                      timeAfterLevelStartToShowTimeUI, tutorialTimeOne, tutorialTimeTwo)
};
