#pragma once
// The tuning of one level number (a row of the document "settingsByNumber").
// Every field defaults to 0 or false.
#include "platform/services/JsonFields.h"

struct LevelNumberAndSettings {
    // The level number this row tunes. The default row carries 0, which tells
    // the level manager that the level lies past the table (goal and amount
    // then come from the play history).
    int number = 0;
    int botAmount = 0;
    float botSpeed = 0.f;
    // An eLevelGoal value; used for tuned levels only.
    int goal = 0;
    int goalAmount = 0;
    // Sizes of the object pools "Swords", "Shrooms" and "Dig" for this level.
    int swordsAmount = 0;
    int shroomsAmount = 0;
    int digAmount = 0;
    bool suicideBotBrains = false;
    bool stupidBots = false;
    bool botsEvadePowerups = false;
    // Plume mode for the player and the bots.
    bool splatoonMode = false;

    ORBIT_JSON_FIELDS(LevelNumberAndSettings, number, botAmount, botSpeed, goal, goalAmount, swordsAmount,
                      shroomsAmount, digAmount, suicideBotBrains, stupidBots, botsEvadePowerups, splatoonMode)
};
