/*
 * Gives the stages, goals, boosters, tasks and actions fixed numbers, and turns goals and stages
 * into printable names.
 */
#pragma once
// Enumerations every part of the game shares.

enum class eLevelStage : int { none = 0, menu = 1, game = 2, pause = 3, levelEnd = 4 };

// These numbers are saved as "type" in the stored goal history, so renumbering would change the
// meaning of existing saves.
enum class eLevelGoal : int {
    collectPoints = 1,
    collectShrooms = 2,
    collectDigs = 3,
    collectSwords = 4,
    killAll = 5
};

enum class eBoosterType : int { none = 0, magnet = 1, sword = 2, length = 3, secondLife = 4 };

// Numbered independently of eLevelGoal: killAll is 7 here and 5 there, so a cast does not convert
// between them.
enum class eTaskType : int {
    berry = 0,
    watermellon = 1,
    pumpkin = 2,
    sphere = 3,
    shroom = 4,
    dig = 5,
    sword = 6,
    killAll = 7
};

enum class EActionType : int {
    WormKilled = 0,
    FoodCollected = 1,
    SwordCollected = 2,
    MushroomsCollected = 3,
    DigCollected = 4
};

// The eLevelGoal names as the control protocol and logs print them.
inline const char* toString(eLevelGoal g) {
    switch (g) {
    case eLevelGoal::collectPoints:
        return "collectPoints";
    case eLevelGoal::collectShrooms:
        return "collectShrooms";
    case eLevelGoal::collectDigs:
        return "collectDigs";
    case eLevelGoal::collectSwords:
        return "collectSwords";
    case eLevelGoal::killAll:
        return "killAll";
    }
    // Reached only by a number without an enumerator, such as 0 cast to eLevelGoal.
    return "unknown";
}

inline const char* toString(eLevelStage s) {
    switch (s) {
    case eLevelStage::menu:
        return "menu";
    case eLevelStage::game:
        return "game";
    case eLevelStage::pause:
        return "pause";
    case eLevelStage::levelEnd:
        return "levelEnd";
    // Covers the stage none as well as numbers outside the enumeration.
    default:
        return "none";
    }
}
