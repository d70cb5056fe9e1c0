#pragma once
// The power-up tuning, decoded from "powerUpSettings". Durations and
// intervals are seconds of game time; the record's own defaults differ from
// the built-in document for most fields (DefaultDocuments.cpp).
#include "config/OrbitGameConfig.h"
#include "platform/services/JsonFields.h"

struct PowerUpsSO {
    static constexpr const char* kLogPrefix = "POWER_UPS: ";
    static constexpr const char* kDocumentName = "powerUpSettings";
    static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::powerUpSettings;

    float shroomsAmountOfBoost = 0.f;
    float shroomsDuration = 0.f;
    float shroomsSpawnInterval = 0.f;
    float colorBlendingInterval = 0.7f;
    // Factor on the contact range while armed with the sword.
    float swordIncreaseActorRangeCoefficient = 2.5f;
    float swordAmountOfBoost = 0.f;
    float swordDuration = 0.f;
    float swordSpawnInterval = 0.f;
    // Burrowing speed, world units per second.
    float digSpeed = 3.f;
    float digSpawnInterval = 8.f;
    bool spawnSwords = true;
    bool spawnShrooms = true;
    bool spawnDig = true;

    ORBIT_JSON_FIELDS(PowerUpsSO, shroomsAmountOfBoost, shroomsDuration, shroomsSpawnInterval,
                      colorBlendingInterval, swordIncreaseActorRangeCoefficient, swordAmountOfBoost,
                      swordDuration, swordSpawnInterval, digSpeed, digSpawnInterval, spawnSwords,
                      spawnShrooms, spawnDig)
};
