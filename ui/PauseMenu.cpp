/*
 * Stops and restarts a match by switching the world's time scale and its application pause
 * together. Pause and OnApplicationPause lead in; Resume, Restart and ToMenu lead out, and Resume
 * may hand the last step to a countdown routine. shown_ tells whether the pause screen is up and
 * frozen_ whether time stands still; during the countdown only the second is true. Restart leaves
 * a static flag that Start reads after the reload.
 */
#include "ui/PauseMenu.h"

#include <string>

#include "config/CurrentLevel.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "ui/SettingsWindow.h"
#include "ui/StartGameButton.h"

void PauseMenu::Awake() {
    Instance = engine::Ref<PauseMenu>(this);
}

void PauseMenu::Start() {
    // The flag is static so that it outlives the reload, and is cleared at once so that it starts
    // only one match.
    if (startOnLoad_) {
        startOnLoad_ = false;
        startRoutine(StartAfterRestartRoutine());
    }
}

void PauseMenu::Update() {
    // Off at the level's end (and on the menu), where there is nothing to pause.
    const bool wanted = InMatch();
    if (pauseButton && pauseButton->activeSelf() != wanted)
        pauseButton->setActive(wanted);
}

void PauseMenu::OnDestroy() {
    // Destroyed while frozen, the menu would otherwise leave the world at time scale 0.
    freeze(false);
    if (Instance.get() == this)
        Instance = {};
}

bool PauseMenu::InMatch() {
    const CurrentLevel* level = CurrentLevel::get();
    if (!level)
        return false;
    const eLevelStage stage = level->levelStage();
    return stage == eLevelStage::game || stage == eLevelStage::pause;
}

bool PauseMenu::Shown() const {
    return shown_;
}

void PauseMenu::freeze(bool frozen) {
    // Time scale is touched only on a change, so freeze(false) does nothing unless this menu froze
    // the world.
    if (frozen == frozen_)
        return;
    frozen_ = frozen;
    if (engine::World* world = engine::World::currentOrNull())
        world->time().setTimeScale(frozen ? 0.f : 1.f);
}

void PauseMenu::Pause() {
    if (!InMatch() || Shown())
        return;
    // A countdown left running would unfreeze the match behind the pause screen. Time is still
    // frozen here, so the freeze below changes nothing in that case.
    if (countdown_.isRunning()) {
        stopRoutine(countdown_);
        countdown_.reset();
    }
    countdownLeft_ = 0;
    if (countdownText)
        countdownText->gameObject().setActive(false);
    freeze(true);
    shown_ = true;
    if (pauseScreen)
        pauseScreen->setActive(true);
    engine::Log::info("PauseMenu: paused", this);
    // Marks the pause as the menu's own, so that an OnApplicationPause raised by this call is not
    // taken for one from outside, which would add a countdown to the resume.
    pausing_ = true;
    engine::World::current().setApplicationPaused(true);
    pausing_ = false;
}

void PauseMenu::OnApplicationPause(bool paused) {
    if (!paused || pausing_)
        return;
    // Paused from outside: the window lost its focus, or the protocol paused.
    if (!InMatch())
        return;
    // Set even when the screen is already up and Pause returns early, so losing focus during a
    // manual pause also brings the countdown.
    fromOutside_ = true;
    Pause();
}

void PauseMenu::Resume() {
    if (!Shown())
        return;
    // Closing the settings shows the screen they were opened from, so this must come before the
    // pause screen is hidden, or it would come back up.
    if (settings && settings->IsOpen())
        settings->Close();
    shown_ = false;
    if (pauseScreen)
        pauseScreen->setActive(false);
    engine::World::current().setApplicationPaused(false);
    if (fromOutside_) {
        fromOutside_ = false;
        // Time stays frozen on this path; the routine lets it run when the count ends.
        countdown_ = startRoutine(CountdownRoutine());
        return;
    }
    freeze(false);
    engine::Log::info("PauseMenu: resumed", this);
}

engine::Routine PauseMenu::CountdownRoutine() {
    if (countdownText)
        countdownText->gameObject().setActive(true);
    for (int left = kResumeCountdownSeconds; left > 0; --left) {
        countdownLeft_ = left;
        if (countdownText)
            countdownText->text = std::to_string(left);
        // Real seconds are needed because a wait in game time would not end at time scale 0. The
        // count shows 3, 2, 1.
        co_await engine::WaitRealSeconds{1.0};
    }
    countdownLeft_ = 0;
    if (countdownText)
        countdownText->gameObject().setActive(false);
    freeze(false);
    engine::Log::info("PauseMenu: resumed after the countdown", this);
}

void PauseMenu::Restart() {
    if (!Shown())
        return;
    shown_ = false;
    // Time is let go before the load, so the reloaded level does not begin frozen.
    freeze(false);
    engine::World::current().setApplicationPaused(false);
    startOnLoad_ = true;
    GameManager::Instance()->SetLevel(2);
}

void PauseMenu::ToMenu() {
    if (!Shown())
        return;
    shown_ = false;
    freeze(false);
    engine::World::current().setApplicationPaused(false);
    // The same load as Restart, but without startOnLoad_, so the level waits at its menu.
    GameManager::Instance()->SetLevel(2);
}

void PauseMenu::OpenSettings() {
    if (settings)
        settings->Open(pauseScreen);
}

engine::Routine PauseMenu::StartAfterRestartRoutine() {
    // After the level manager has shown its menu at its first frame.
    co_await engine::NextFrame{};
    // The start is raised only from the menu stage, so a match that is already under way is not
    // started again.
    if (LevelManager* level = LevelManager::Instance())
        if (level->levelStage() == eLevelStage::menu)
            StartGameButton::onGameStartButton.raise();
}

bool PauseMenu::Escape() {
    // The settings lie over the pause screen, so one press closes one layer, the top one first.
    if (settings && settings->IsOpen()) {
        settings->Close();
        return true;
    }
    if (Shown()) {
        Resume();
        return true;
    }
    // During the countdown Esc does nothing and returns false, though a loss of focus can still
    // pause.
    if (InMatch() && !countdown_.isRunning()) {
        Pause();
        return true;
    }
    return false;
}
