#pragma once
// The manager of one level scene. When the scene loads it builds the match
// from the tuning of the current level number (general settings, the level
// row, the goal and its amount, this scene's bot progression, the level
// scale), then drives the level through its stages: menu, game, pause and
// level end. It starts the match, offers the timed booster pause, opens the
// second-chance offer, ends the level, plays the finish effects and announces
// level start and level end.
//
// It must be the first component of its scene to be created: the scale
// controller and the other level parts read it during their own creation.
//
// The screens, the bots controller, the tutorial, the statistics, the player's
// shroom effect are reached through `links`, which those parts
// fill when they exist (each link says who sets it); a link left empty is
// skipped.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/CurrentLevel.h"
#include "config/GoalAndProgressionSettings.h"
#include "config/LevelNumberAndSettings.h"
#include "config/LevelProgression.h"
#include "config/SettingsSO.h"
#include "config/SharedTypes.h"
#include "flow/LevelGoal.h"
#include "foundation/Notification.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class LevelManager : public engine::Component, public CurrentLevel {
public:
    // (level number, isRestart, showAds)
    using OnLevelStarted = Kelp::Notification<int, bool, bool>;
    // (level number, isComplete)
    using OnLevelEnd = Kelp::Notification<int, bool>;

    // Raised when a level scene's manager is created.
    static inline OnLevelStarted onLevelStarted;
    // Raised when the rate-the-app pop-up should be shown.
    static inline OnLevelStarted onNeedShowPopUp;
    // Raised when the end screen of a level is shown.
    static inline OnLevelEnd onLevelEnd;

    // Calls into the level's other parts.
    struct Links {
        // Screen switcher (CanvasController).
        std::function<void()> showTutorialPanel;      // EnableTutorialUI
        std::function<void()> showMenuScreen;         // EnableMenuUI
        std::function<void()> showInGameScreen;       // EnableInGameScreen
        std::function<void()> showWinScreen;          // EnableWinScreen
        std::function<void()> showLoseScreen;         // EnableLoseScreen
        std::function<void()> showSecondChanceScreen; // EnableSecondChanceUI
        std::function<void()> startCountdown;         // StartTimeUIRoutine
        // Task window: the goal and its amount.
        std::function<void(eLevelGoal, int)> fillTaskWindow;
        // Statistics: PlayerTracker.ResetAllLevelStats.
        std::function<void()> resetLevelStats;
        // Bots controller: InitBots.
        std::function<void()> spawnBots;
        // Tutorial: whether it has been completed, and StartTutorial. Without
        // a tutorial in the scene the match starts at once.
        std::function<bool()> tutorialCompleted;
        std::function<void()> startTutorial;
        // Player: SetupShroomEffectOnTime(seconds).
        std::function<void(float)> startPlayerShroomEffect;
        // Player: the worm is out of play (dead and waiting for the second
        // chance, or resurrecting); the timed pause waits for it. In play when empty.
        std::function<bool()> playerAway;
        // Screen switcher: the countdown screen is shown. Shown when empty.
        std::function<bool()> countdownShown;
        // Display-hiding switch (UIDisablerForCreatives.UIVisible); visible
        // when empty.
        std::function<bool()> displayVisible;
        // Start button: subscribes StartLevel to its game-start notification
        // and returns what unsubscribe() takes back.
        std::function<int(std::function<void()>)> subscribeStartButton;
        std::function<void(int)> unsubscribeStartButton;
    };
    // Set by the parts above; the test fixture replaces them.
    static inline Links links;

    // Seconds of the level end's slow-down of every worm.
    static constexpr float kStopAgentsDuration = 2.0f;
    static constexpr double kEndScreenDelay = 1.5;
    static constexpr double kLoseScreenDelayWhenBeaten = 3.0;
    static constexpr double kCountdownLead = 3.0;
    static constexpr double kCountdownToPause = 2.9;
    static constexpr float kShroomEffectOnResume = 3.0f;
    static constexpr int kTweenCapacity = 500;
    static constexpr int kSequenceCapacity = 312;
    static constexpr const char* kFinishFxTag = "FinishFX";

    // ---- state ----
    GoalAndProgressionSettings LevelGoalAndProgressionSettings;
    SettingsSO GeneralSettings;
    // The tuning row of the current level number (a copy of the game
    // manager's row: it stays valid whatever happens to the table).
    LevelNumberAndSettings currentLevelSettings;
    // Editor value: the level object is flat (no digging; a dig goal becomes killAll).
    bool flatLocation = false;
    float levelScale = 1.f;
    std::unique_ptr<::LevelGoal> LevelGoal;
    std::pair<LevelProgression, int> currentLevelProgressionAndPlayedTimes;
    eLevelGoal currentGoal = eLevelGoal::killAll;
    int currentGoalAmount = 0;
    std::string generaSettings;
    std::string progressionSettings;
    std::vector<engine::Ref<engine::GameObject>> finishFX;
    int levelToStartShowTimeUI = 0;
    float timeAfterLevelStartToShowTimeUI = 0.f;

    // The manager of the loaded level, or nullptr.
    static LevelManager* Instance();

    eLevelStage LevelStage() const { return _levelStage; }
    void setLevelStage(eLevelStage stage) { _levelStage = stage; }

    void StartLevel();
    void OnPauseAfterPlayTime();
    void ResumeGameAfterPause();
    void OpenWindowWithResurrectionOffer();
    void EndLevel(bool isWin, bool playerDead, bool instantEnd);
    void SaveThisLevelAsPlayedOnDebugMode();
    void StartFinishFX();

    // Clears the notifications, the links and Instance, as at the start of
    // the application (tests that run several sessions in one process).
    static void ResetForNewRun();

    // ---- the level as its parts see it (config/CurrentLevel.h) ----
    eLevelStage levelStage() const override { return _levelStage; }
    const SettingsSO& generalSettings() const override { return GeneralSettings; }
    const LevelNumberAndSettings& levelSettings() const override { return currentLevelSettings; }
    const std::pair<LevelProgression, int>& progression() const override {
        return currentLevelProgressionAndPlayedTimes;
    }
    float scale() const override { return levelScale; }
    eLevelGoal goal() const override { return currentGoal; }
    int goalAmount() const override { return currentGoalAmount; }
    bool flat() const override { return flatLocation; }
    bool botsAlive() const override;
    void showInGameScreen() override { call(links.showInGameScreen); }
    BaseActor* goalLeader() const override;
    void creditGoalPoints(BaseActor* actor, eLevelGoal goal, int amount) override;
    void endLevel(bool isWin, bool playerDead, bool instantEnd) override {
        EndLevel(isWin, playerDead, instantEnd);
    }
    void offerSecondChance() override { OpenWindowWithResurrectionOffer(); }

    // ---- engine moments ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine PauseAfterSomePlayTimeRoutine();
    engine::Routine LevelEndRoutine(bool isWin, bool playerDead, bool instantEnd);
    engine::Routine StartFinishFXRoutine();
    // Every worm's path agent slows to a stop over two seconds, then may no
    // longer move.
    void StopAgents();
    // Kills every running tween and sizes the tween library for a level.
    void ResetTweens();
    void ChooseGoal();
    static bool displayVisible();
    static bool playerAway();
    static bool countdownShown();
    static void call(const std::function<void()>& link) {
        if (link)
            link();
    }

    static inline engine::Ref<LevelManager> instance_;
    eLevelStage _levelStage = eLevelStage::none;
    int startButtonSubscription_ = 0;
    // The match has started (bots spawned); StartLevel does nothing more.
    bool matchStarted_ = false;
    // The tutorial runs before the match; its end calls StartLevel.
    bool tutorialRunning_ = false;
    // This level scene has been counted as played (a win or a skip).
    bool playCounted_ = false;
};
