#pragma once
// The level order with each level's scale.
//
// The remote document "levelsSettings" gives the order (defaultLevels). The
// order actually played is a stored copy (openedLevels, under
// "OPENED_LEVELS_DATA"), loaded and reconciled with the remote order and with
// the scenes in the build once per run, at the first of the three queries,
// and saved then. It does not change again during the run.
//
// The stored copy and the once-per-run flag belong to the run, not to one
// record: a record decoded later in the run (the game manager makes a fresh
// one when it decodes the document) answers from the same order.
//
// The build's scenes are those registered with World::current() (their
// names are the scene paths' file names without extension); the store is
// engine::Store::shared().
#include <string>
#include <vector>

#include "config/LevelNameAndScale.h"
#include "config/OpenedLevels.h"
#include "config/OrbitGameConfig.h"
#include "platform/services/JsonFields.h"

struct LevelOrderAndScale {
    static constexpr const char* kLogPrefix = "LEVEL_ORDER: ";
    static constexpr const char* kDocumentName = "levelsSettings";
    static constexpr std::string OrbitGameConfig::*kDocument = &OrbitGameConfig::levelsSettings;
    static constexpr const char* kOpenedLevelsKey = "OPENED_LEVELS_DATA";

    // The remote level order.
    std::vector<LevelNameAndScale> defaultLevels;

    // The stored level order in use; the level index indexes its list.
    static inline OpenedLevels openedLevels;
    // The stored order has been loaded and reconciled in this run.
    static inline bool inited = false;
    // The scene that holds the game manager (set by it when it starts there):
    // never a level, so never in the order. Empty when unknown.
    static inline std::string bootScene;
    // The entries of `levels` that name a level scene of the build (not the
    // boot scene, not an empty or unknown name), in their order.
    static std::vector<LevelNameAndScale> PlayableLevels(const std::vector<LevelNameAndScale>& levels);

    // The scene of level index currentLevel (0-based); the active scene's name
    // when the order is empty. An index outside the order is logged as an
    // error and answered for index 0.
    std::string GetCurrentSceneName(int currentLevel);
    // The level object's uniform scale for level index currentLevel: 1 when
    // the game manager was created on a level (a directly opened level plays
    // unscaled), or when the order is empty (logged). An index outside the
    // order is logged as an error and answered for index 0.
    float GetCurrentSceneScale(int currentLevel, bool isCreatedOnLevel);
    // The last valid level index (count - 1; -1 for an empty order).
    int GetMaximumLevels();

    // Loads the stored order once per run: reconciles it with defaultLevels
    // when stored, else starts it from the defaultLevels in the build. Stored
    // text that does not decode counts as absent (logged).
    void LoadOpenedLevelsData();
    // Reconciles the opened list with defaultLevels and the build's scenes,
    // then saves it.
    void CheckForUpdatesLevels();
    // Stores the opened list as JSON under "OPENED_LEVELS_DATA" and flushes.
    static void SaveOpenedLevels();

    // For every scene in the build, by build index from 0, its name.
    static std::vector<std::string> BuildSceneNames();
    // Forgets the loaded order, so the next query loads it again as at a new
    // start of the application (tests).
    static void ForgetLoadedOrder();

    ORBIT_JSON_FIELDS(LevelOrderAndScale, defaultLevels)
};
