/*
 * Holds the plume numbers with their defaults, plus the constants by which the generic decoder
 * finds the document and labels its log lines.
 */
#pragma once
// The plume-mode tuning, decoded from "splatooneModeSettings".
#include "config/OrbitGameConfig.h"
#include "platform/services/JsonFields.h"

struct PlumeModeConfig {
    static constexpr const char* kLogPrefix = "PLUME_MODE:";
    static constexpr const char* kDocumentName = "splatooneModeSettings";
    static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::splatooneModeSettings;

    float losingPartsInterval = 0.5f;
    float timeOnPlumeToStartLosingParts = 1.f;
    float boostMult = 2.f;
    float plumeWidth = 0.6f;
    float lineAlpha = 0.85f;
    int boostCheckGap = 15;
    float drawGap = 0.05f;
    // Unlike the fields above, the two additions may be negative: their bounds run from -100 to
    // 100.
    float additionV = 0.2f;
    float additionY = 0.3f;

    ORBIT_JSON_FIELDS(PlumeModeConfig, losingPartsInterval, timeOnPlumeToStartLosingParts, boostMult,
                      plumeWidth, lineAlpha, boostCheckGap, drawGap, additionV, additionY)
};
