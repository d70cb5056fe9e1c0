/*
 * Drives one level scene from the menu through the match to its end screen. Awake decodes the
 * settings, chooses the goal and announces the level; Start then shows the menu, and StartLevel
 * begins the match, on level 1 after the tutorial if that is still pending. The shared _levelStage
 * decides which calls take effect: a timed routine turns game into pause, ResumeGameAfterPause
 * turns it back, and EndLevel sets levelEnd, which stops the routines still waiting. Screens, bots
 * and player are reached through links that may be unset.
 */
#include "flow/LevelManager.h"

#include <algorithm>

#include "actors/BaseActor.h"
#include "config/OrbitGameConfig.h"
#include "config/TuningDecoding.h"
#include "flow/GameManager.h"
#include "flow/RemoteDocuments.h"
#include "platform/core/World.h"
#include "platform/input/Haptics.h"
#include "platform/nav/PathAgent.h"
#include "platform/services/JsonRecord.h"
#include "platform/services/Log.h"
#include "platform/tween/Tweens.h"

namespace {

// Accepts every number from collectPoints to killAll, both included; ChooseGoal turns anything
// else into killAll.
bool isKnownGoal(int goal) {
    return goal >= static_cast<int>(eLevelGoal::collectPoints) &&
           goal <= static_cast<int>(eLevelGoal::killAll);
}

// Every surface-aligned path agent on an active object of the loaded scene.
std::vector<engine::PathAgent*> activePathAgents() {
    return engine::World::current().findObjectsOfType<engine::PathAgent>();
}

std::string activeSceneName() {
    return engine::World::current().activeScene().name();
}

} // namespace

LevelManager* LevelManager::Instance() {
    return instance_.get();
}

void LevelManager::ResetForNewRun() {
    onLevelStarted.clear();
    onNeedShowPopUp.clear();
    onLevelEnd.clear();
    links = Links{};
    instance_.reset();
}

// An unset link counts as visible, so the finish effects still play without it.
bool LevelManager::displayVisible() {
    return !links.displayVisible || links.displayVisible();
}

// The leading :: is needed because the member LevelGoal hides the class of the same name inside
// this class.
bool LevelManager::botsAlive() const {
    const auto& aliveBots = ::LevelGoal::links.aliveBots;
    return aliveBots && !aliveBots().empty();
}

BaseActor* LevelManager::goalLeader() const {
    return LevelGoal ? LevelGoal->leader.get() : nullptr;
}

void LevelManager::creditGoalPoints(BaseActor* actor, eLevelGoal goal, int amount) {
    if (LevelGoal)
        LevelGoal->ChangeGoalPointsOfActor(actor, goal, amount);
}

// ---------------------------------------------------------------- creation

void LevelManager::Awake() {
    // 1. The two per-level records as held before decoding.
    LogRecordBeforeDecoding(GeneralSettings);
    LogRecordBeforeDecoding(LevelGoalAndProgressionSettings);

    // 2.
    instance_ = this;
    // Asks Instance() at each call instead of capturing this manager, so the manager of a later
    // level scene is found without installing the function again.
    CurrentLevel::find = []() -> CurrentLevel* { return LevelManager::Instance(); };

    // 3. The document texts as the SDK holds them now.
    const OrbitGameConfig config = OrbitGameConfig::Current();
    progressionSettings = config.progressionBySceneAndGoals;
    generaSettings = config.generalSettings;

    // 4. Fresh records: goals and progression first, then the general settings.
    LevelGoalAndProgressionSettings = DecodeOrBuiltIn<GoalAndProgressionSettings>(progressionSettings);
    GeneralSettings = DecodeOrBuiltIn<SettingsSO>(generaSettings);

    // Must come before the level number is read: with no live manager this call creates one and
    // sets the number to 3, whereas reading first would give the earlier value, 1 by default.
    GameManager* game = GameManager::Instance();
    const int levelNumber = GameManager::CurrentLevelForSDKAndPlayer();

    // 5, 6.
    currentLevelSettings = game->levelSettingsByNumber.GetSettings(levelNumber);
    levelScale =
        game->levelOrderAndScale.GetCurrentSceneScale(GameManager::currentLevel, game->isCreatedOnLevel);

    // 7.
    const bool showAds = GameManager::firstLevelOnSession ? false : GameManager::SDK_showRatePopUpActivated;
    // On the first level of a session showAds is false and the pop-up below is not requested
    // either. On later levels exactly one of the two happens, depending on whether the rate pop-up
    // was already shown. A restart does not clear firstLevelOnSession, so restarting that first
    // level still gives neither.
    onLevelStarted.raise(levelNumber, GameManager::currentLevelRestarted, showAds);

    // 8.
    if (!GameManager::SDK_showRatePopUpActivated && !GameManager::firstLevelOnSession)
        onNeedShowPopUp.raise(0, false, false);

    // 9, 10.
    ChooseGoal();
    // Built only after ChooseGoal, which fills in both arguments.
    LevelGoal = std::make_unique<::LevelGoal>(currentGoal, currentGoalAmount);

    // 11.
    currentLevelProgressionAndPlayedTimes =
        LevelGoalAndProgressionSettings.GetProgressionSettingsAndPlayedTimes(activeSceneName());

    // 12.
    timeAfterLevelStartToShowTimeUI = GeneralSettings.timeAfterLevelStartToShowTimeUI;
    levelToStartShowTimeUI = GeneralSettings.levelToStartShowTimeUI;

    // 13.
    ResetTweens();

    // 14.
    _levelStage = eLevelStage::menu;
}

// A settings row with a nonzero number dictates goal and amount; number 0 means no row applies,
// and both come from the goal and progression settings instead.
void LevelManager::ChooseGoal() {
    const bool tuned = currentLevelSettings.number != 0;
    int goal = tuned ? currentLevelSettings.goal : LevelGoalAndProgressionSettings.GetNextGoal();
    if (!isKnownGoal(goal)) {
        engine::Log::warning("LevelManager: the goal " + std::to_string(goal) + " of level number " +
                                 std::to_string(currentLevelSettings.number) +
                                 " is not a goal; the level plays killAll",
                             this);
        goal = static_cast<int>(eLevelGoal::killAll);
    }
    currentGoal = static_cast<eLevelGoal>(goal);
    if (currentGoal == eLevelGoal::collectDigs && flatLocation)
        currentGoal = eLevelGoal::killAll;
    // Worked out after the flat-location fallback, so a calculated amount belongs to the goal
    // really played. A tuned level keeps its row's amount even when its goal became killAll, where
    // LevelGoal does not use it.
    currentGoalAmount = tuned ? currentLevelSettings.goalAmount
                              : LevelGoalAndProgressionSettings.CalculateGoalAmount(currentGoal);
}

void LevelManager::OnEnable() {
    if (links.subscribeStartButton)
        startButtonSubscription_ = links.subscribeStartButton([this] { StartLevel(); });
}

void LevelManager::OnDisable() {
    if (startButtonSubscription_ != 0 && links.unsubscribeStartButton)
        links.unsubscribeStartButton(startButtonSubscription_);
    // Zero stands for no subscription, so a second disable does not unsubscribe the same id again.
    startButtonSubscription_ = 0;
}

void LevelManager::Start() {
    const int levelNumber = GameManager::CurrentLevelForSDKAndPlayer();
    // 1.
    if (levelNumber == 1)
        call(links.showTutorialPanel);
    // 2.
    finishFX.clear();
    for (engine::GameObject* fx : engine::World::current().findGameObjectsWithTag(kFinishFxTag)) {
        // Remembered here while being switched off, so that StartFinishFXRoutine can switch the
        // same objects on after a win.
        finishFX.emplace_back(fx);
        fx->setActive(false);
    }
    // 3.
    call(links.showMenuScreen);
    // 4.
    if (GeneralSettings.showTaskWindow && links.fillTaskWindow)
        links.fillTaskWindow(currentGoal, currentGoalAmount);
}

// ---------------------------------------------------------------- match

void LevelManager::StartLevel() {
    // The match starts once, from the menu (or at the end of the tutorial that
    // the menu's start began). A late call (a tutorial window closed after the
    // level ended, a second press) would bring an ended level back to life.
    const bool fromMenu = _levelStage == eLevelStage::menu;
    // The tutorial already runs in stage game, so the stage alone cannot tell its closing call
    // from a late one; tutorialRunning_ makes the difference.
    const bool afterTutorial = _levelStage == eLevelStage::game && tutorialRunning_;
    if (matchStarted_ || (!fromMenu && !afterTutorial)) {
        engine::Log::info("LevelManager: StartLevel ignored in stage " + std::string(toString(_levelStage)) +
                              (matchStarted_ ? " (the match has started)" : ""),
                          this);
        return;
    }
    const int levelNumber = GameManager::CurrentLevelForSDKAndPlayer();
    // Without the tutorialCompleted link no tutorial is pending and level 1 starts its match
    // directly.
    const bool tutorialPending = levelNumber == 1 && links.tutorialCompleted && !links.tutorialCompleted();
    if (tutorialPending) {
        if (tutorialRunning_)
            return; // the tutorial is still under way
        call(links.showInGameScreen);
        // Goal scores already count during the tutorial, but matchStarted_ stays false so that the
        // next StartLevel call can begin the match.
        _levelStage = eLevelStage::game;
        tutorialRunning_ = true;
        call(links.startTutorial);
        return;
    }
    tutorialRunning_ = false;
    // Set before the links are called, so a StartLevel call coming back from one of them is
    // ignored.
    matchStarted_ = true;
    _levelStage = eLevelStage::game;
    call(links.resetLevelStats);
    call(links.showInGameScreen);
    call(links.spawnBots);
    // With levelToStartShowTimeUI at 5, level 4 has no timed pause and level 5 is the first that
    // does.
    if (levelNumber >= levelToStartShowTimeUI)
        startRoutine(PauseAfterSomePlayTimeRoutine());
}

bool LevelManager::playerAway() {
    return links.playerAway && links.playerAway();
}

// An unset link counts as shown; if it counted as hidden, the pause routine would repeat its
// countdown until the level ended.
bool LevelManager::countdownShown() {
    return !links.countdownShown || links.countdownShown();
}

engine::Routine LevelManager::PauseAfterSomePlayTimeRoutine() {
    const engine::Time& time = engine::World::current().time();
    const double startTime = time.time();
    for (;;) {
        if (_levelStage == eLevelStage::levelEnd)
            co_return;
        // The countdown begins kCountdownLead seconds ahead of the set time: with a setting of 30
        // and a lead of 3, the loop ends 27 seconds after the match started.
        if (startTime + timeAfterLevelStartToShowTimeUI - kCountdownLead - time.time() <= 0)
            break;
        co_await engine::NextFrame{};
    }
    // The pause comes only while its countdown screen is up and the worm is
    // in play. A death during the countdown (the second-chance screen, then
    // the in-game screen of the resurrection, replace the countdown screen)
    // puts the countdown off until the worm is back; it then runs again.
    for (;;) {
        // The wait also wakes on levelEnd, otherwise a level that ends while the worm is away
        // would leave this routine waiting.
        if (playerAway())
            co_await engine::WaitUntil{
                [this] { return _levelStage == eLevelStage::levelEnd || !playerAway(); }};
        if (_levelStage == eLevelStage::levelEnd)
            co_return;
        call(links.startCountdown);
        co_await engine::WaitSeconds{kCountdownToPause};
        // The level may have ended during the wait, so the stage is checked again before anything
        // acts on it.
        if (_levelStage == eLevelStage::levelEnd)
            co_return;
        // Both tests are needed: a worm that died and came back within the wait is no longer away,
        // but its countdown screen has been replaced, and only countdownShown() notices that.
        if (!playerAway() && countdownShown())
            break;
        engine::Log::info("LevelManager: the timed pause waits until the worm is back in play", this);
    }
    OnPauseAfterPlayTime();
}

void LevelManager::OnPauseAfterPlayTime() {
    if (_levelStage != eLevelStage::game)
        return;
    _levelStage = eLevelStage::pause;
    // Clears only the move flag and leaves the speed alone, so ResumeGameAfterPause can restore
    // movement by setting the flag again.
    for (engine::PathAgent* agent : activePathAgents())
        agent->setCanMove(false);
}

void LevelManager::ResumeGameAfterPause() {
    // Only a pause or a match under way resumes; an ended level stays ended
    // and the menu starts through StartLevel.
    if (_levelStage != eLevelStage::pause && _levelStage != eLevelStage::game) {
        engine::Log::info("LevelManager: ResumeGameAfterPause ignored in stage " +
                              std::string(toString(_levelStage)),
                          this);
        return;
    }
    _levelStage = eLevelStage::game;
    if (links.startPlayerShroomEffect)
        links.startPlayerShroomEffect(kShroomEffectOnResume);
    for (engine::PathAgent* agent : activePathAgents())
        agent->setCanMove(true);
}

void LevelManager::OpenWindowWithResurrectionOffer() {
    call(links.showSecondChanceScreen);
}

// ---------------------------------------------------------------- level end

void LevelManager::EndLevel(bool isWin, bool playerDead, bool instantEnd) {
    // The first call decides the result; a later one, such as a bot reaching the goal after the
    // player has won, changes nothing.
    if (_levelStage == eLevelStage::levelEnd)
        return;
    if (isWin) {
        engine::Haptics::current().success();
        // Shared with SaveThisLevelAsPlayedOnDebugMode, so a level skipped there and then won is
        // recorded once. A loss records nothing.
        if (!playCounted_) {
            playCounted_ = true;
            // Only a goal chosen by GetNextGoal is recorded; one dictated by a settings row is
            // left out.
            if (currentLevelSettings.number == 0)
                GoalAndProgressionSettings::SavePlayedGoal(currentGoal);
            LevelGoalAndProgressionSettings.SavePlayedLevel(activeSceneName());
        }
    }
    // The routine sets the stage at once; set here too so that a manager that
    // cannot run routines (disabled) still ends only once.
    _levelStage = eLevelStage::levelEnd;
    startRoutine(LevelEndRoutine(isWin, playerDead, instantEnd));
}

engine::Routine LevelManager::LevelEndRoutine(bool isWin, bool playerDead, bool instantEnd) {
    _levelStage = eLevelStage::levelEnd;
    // Started before the delay, so the agents slow down while the end screen is still to come.
    StopAgents();
    if (isWin) {
        if (!instantEnd)
            co_await engine::WaitSeconds{kEndScreenDelay};
        startRoutine(StartFinishFXRoutine());
        call(links.showWinScreen);
    } else {
        if (!instantEnd) {
            // A killAll loss or a dead player gets the same delay as a win. The other delay is for
            // a living player beaten to the goal: LevelGoal then passes playerDead as false, after
            // pointing the camera at the winning bot if that link is set.
            const bool quickLoss = currentGoal == eLevelGoal::killAll || playerDead;
            co_await engine::WaitSeconds{quickLoss ? kEndScreenDelay : kLoseScreenDelayWhenBeaten};
        }
        call(links.showLoseScreen);
    }
    // Raised after the delay and the screen call, so listeners hear of the end later than
    // _levelStage shows it.
    onLevelEnd.raise(GameManager::CurrentLevelForSDKAndPlayer(), isWin);
    co_await engine::NextFrame{};
}

void LevelManager::StartFinishFX() {
    startRoutine(StartFinishFXRoutine());
}

engine::Routine LevelManager::StartFinishFXRoutine() {
    if (!finishFX.empty() && displayVisible())
        for (const engine::Ref<engine::GameObject>& fx : finishFX)
            if (engine::GameObject* object = fx.get())
                object->setActive(true);
    // The body has no other co_await or co_return, and without one the function would not be a
    // coroutine.
    co_await engine::NextFrame{};
}

void LevelManager::SaveThisLevelAsPlayedOnDebugMode() {
    // One play per level scene: a skip pressed again after a cancelled
    // advertisement, or a debug skip after a win, counts nothing more.
    if (playCounted_) {
        engine::Log::info("LevelManager: this level is already counted as played", this);
        return;
    }
    // Counts the level without ending it. Unlike a win in EndLevel, this saves the goal even when
    // a settings row dictated it.
    playCounted_ = true;
    GoalAndProgressionSettings::SavePlayedGoal(currentGoal);
    LevelGoalAndProgressionSettings.SavePlayedLevel(activeSceneName());
}

// ---------------------------------------------------------------- worms and tweens

void LevelManager::StopAgents() {
    for (engine::PathAgent* agent : activePathAgents()) {
        // The callbacks run after this function has returned, when the agent may be gone, so they
        // hold a Ref and test it instead of using the raw pointer.
        engine::Ref<engine::PathAgent> ref(agent);
        engine::tweens::to([ref] { return ref ? ref->maxSpeed() : 0.0f; },
                           [ref](float speed) {
                               if (ref)
                                   ref->setMaxSpeed(speed);
                           },
                           0.0f, kStopAgentsDuration, agent)
            .onComplete([ref] {
                // Movement is switched off only once the speed has reached 0, so the agent glides
                // to a halt instead of freezing at once.
                if (ref)
                    ref->setCanMove(false);
            });
    }
}

void LevelManager::ResetTweens() {
    // Ends every tween still running, including slow-downs begun by StopAgents in the previous
    // level, so it has to run before this level starts tweens of its own.
    engine::tweens::killAll();
    engine::tweens::setCapacity(kTweenCapacity, kSequenceCapacity);
}
