#pragma once
// The level being played, as the worms, power-ups, food, bots and screens see
// it: its stage, its settings, its goal, and the one way to credit a worm's
// goal score. The level scene's manager (flow/LevelManager) answers it; this
// header sits below the parts that ask, so they need not include the level
// flow, and the flow, which drives those parts, may include them.
//
//     if (CurrentLevel::stage() != eLevelStage::game) return;
//     if (const CurrentLevel* level = CurrentLevel::get()) speed = level->levelSettings().botSpeed;
//     CurrentLevel::creditGoal(worm, eLevelGoal::collectPoints, 3);
//
// Outside a level scene get() is nullptr, stage() is none and a credit is
// dropped. The game-wide values of the running game (its level number, the
// plume tuning) come through `game`, answered by the game manager.
#include <utility>

#include "config/LevelNumberAndSettings.h"
#include "config/LevelProgression.h"
#include "config/SettingsSO.h"
#include "config/SharedTypes.h"

class BaseActor;
struct PlumeModeConfig;

// The game-wide values of the running game, answered by the game manager
// (flow/GameManager); each left empty answers as on a fresh start.
struct CurrentGame {
    // The level number the player sees (1 when empty).
    int (*levelNumber)() = nullptr;
    // The level now playing is a retry of the previous one.
    bool (*restarted)() = nullptr;
    // The plume tuning; makes the game manager if there is none yet.
    const PlumeModeConfig* (*plumeMode)() = nullptr;
    // The game manager was made by a level scene opened without the boot
    // scene; made is whether to make one if there is none yet (without
    // one and not made: false).
    bool (*createdOnLevel)(bool make) = nullptr;
};

class CurrentLevel {
public:
    // The level scene's manager, or nullptr outside a level scene.
    static CurrentLevel* get() { return find ? find() : nullptr; }
    // Set by the level manager when the first one is created.
    static inline CurrentLevel* (*find)() = nullptr;

    // The stage of the level; none outside a level scene.
    static eLevelStage stage() {
        const CurrentLevel* level = get();
        return level ? level->levelStage() : eLevelStage::none;
    }
    // Adds amount (may be negative) to the actor's score for the goal of that
    // kind; the level ends when a score reaches the goal. Nothing outside a
    // level scene or before the goal is chosen.
    static void creditGoal(BaseActor* actor, eLevelGoal goal, int amount) {
        if (CurrentLevel* level = get())
            level->creditGoalPoints(actor, goal, amount);
    }

    // ---- answered by the level's manager ----
    virtual eLevelStage levelStage() const = 0;
    // The general tuning of the game, as the level read it.
    virtual const SettingsSO& generalSettings() const = 0;
    // The tuning row of the current level number.
    virtual const LevelNumberAndSettings& levelSettings() const = 0;
    // This scene's bot progression and how often the level was played.
    virtual const std::pair<LevelProgression, int>& progression() const = 0;
    // The level object's scale (1 unscaled).
    virtual float scale() const = 0;
    virtual eLevelGoal goal() const = 0;
    // The score a worm needs to end the level (ignored for killAll).
    virtual int goalAmount() const = 0;
    // The worm wearing the crown, or nullptr.
    virtual BaseActor* goalLeader() const = 0;
    virtual void creditGoalPoints(BaseActor* actor, eLevelGoal goal, int amount) = 0;
    // Editor value of the level scene: the level object is flat (no digging).
    virtual bool flat() const = 0;
    // Some bot of the match is still alive.
    virtual bool botsAlive() const = 0;
    // Shows the in-game screen (after the second chance).
    virtual void showInGameScreen() = 0;
    // Ends the level (won or lost; the player dead; without the end delay).
    virtual void endLevel(bool isWin, bool playerDead, bool instantEnd) = 0;
    // Opens the second-chance offer.
    virtual void offerSecondChance() = 0;

    // ---- answered by the game manager ----
    static inline CurrentGame game;

    static int levelNumber() { return game.levelNumber ? game.levelNumber() : 1; }
    static bool restarted() { return game.restarted && game.restarted(); }
    // nullptr when empty.
    static const PlumeModeConfig* plumeMode() { return game.plumeMode ? game.plumeMode() : nullptr; }
    static bool createdOnLevel(bool make) { return game.createdOnLevel && game.createdOnLevel(make); }

protected:
    CurrentLevel() = default;
    virtual ~CurrentLevel() = default;
    CurrentLevel(const CurrentLevel&) = default;
    CurrentLevel& operator=(const CurrentLevel&) = default;
};
