#pragma once
// Goal choice past the tuned levels and the bots' progression per scene,
// decoded per level from "progressionBySceneAndGoals", with the play history
// of goals ("PLAYED_GOALS_DATA") and scenes ("PLAYED_TIMES_DATA") in
// engine::Store::shared(). Every write of either history is flushed.
//
// Past the tuned levels the least played enabled goal is chosen, and its
// amount grows with its earlier plays. Each scene's bots sharpen with the
// scene's play count.
//
// Faulty documents: no goal flag set gives killAll (logged); a goal without
// a goal progression gives amount 0 (logged); an empty progressions list
// gives the bots the record defaults of LevelProgression with play count 0.
// Stored history that does not decode counts as absent (logged) and is
// written again from fresh values.
#include <string>
#include <utility>
#include <vector>

#include "config/GoalProgression.h"
#include "config/LevelProgression.h"
#include "config/OrbitGameConfig.h"
#include "config/PlayedGoalsCounter.h"
#include "config/PlayedTimesSave.h"
#include "config/SharedTypes.h"
#include "platform/services/JsonFields.h"

struct GoalAndProgressionSettings {
    static constexpr const char* kLogPrefix = "GOALS_AND_SCENES: ";
    static constexpr const char* kDocumentName = "progressionBySceneAndGoals";
    static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::progressionBySceneAndGoals;
    static constexpr const char* kPlayedTimesKey = "PLAYED_TIMES_DATA";
    static constexpr const char* kPlayedGoalsKey = "PLAYED_GOALS_DATA";

    // Per-scene bot difficulty progression.
    std::vector<LevelProgression> progressions;
    // Per-goal amount progression.
    std::vector<GoalProgression> goalProgressions;
    // The goals that may be chosen past the tuned levels.
    bool swords = false;
    bool shrooms = false;
    bool dig = false;
    bool points = false;
    bool killAll = false;

    // The play histories, as last loaded from the store in this run.
    static inline PlayedTimesSave playedTimesSave;
    static inline PlayedGoalsCounter playedGoals;
    static inline bool playedGoalsLoaded = false;
    static inline bool playedTimesLoaded = false;

    // The next goal (an eLevelGoal value): the least played enabled goal,
    // reread from the store; on equal counts the first of points, shrooms,
    // dig, swords, killAll.
    int GetNextGoal();
    // The amount for the goal: initial + per-level step × earlier plays,
    // clamped to [initial, max] (max wins when below initial); 0 for killAll.
    // Uses the counts of the preceding GetNextGoal.
    int CalculateGoalAmount(eLevelGoal goalType) const;
    // This scene's progression entry and play count. The scene history is
    // reread and reconciled with progressions first. A scene without an entry
    // plays with the first entry and 0 plays (error "Progression not found by
    // name").
    std::pair<LevelProgression, int> GetProgressionSettingsAndPlayedTimes(const std::string& sceneName);
    // One more play of the goal, stored.
    static void SavePlayedGoal(eLevelGoal goalType);
    // One more play of every stored entry of the scene, stored.
    void SavePlayedLevel(const std::string& sceneName);

    // Reads "PLAYED_GOALS_DATA" (a fresh counter when absent).
    static void LoadSavedGoalsData();
    // Writes "PLAYED_GOALS_DATA" and flushes.
    static void SavePlayedGoal();
    // Reads "PLAYED_TIMES_DATA" and reconciles it; when absent, one entry with
    // 0 plays per progression, stored.
    void LoadPlayedTimesSave();
    // Appends (name, 0) for every progression scene without a stored entry
    // (entries of scenes no longer listed stay), then stores.
    void CheckForUpdates();
    // Writes "PLAYED_TIMES_DATA" and flushes.
    static void SavePlayedTimesSave();

    // Forgets both loaded histories, as at a new start of the application
    // (tests).
    static void ForgetLoadedHistory();

    ORBIT_JSON_FIELDS(GoalAndProgressionSettings, progressions, goalProgressions, swords, shrooms, dig,
                      points, killAll)
};
