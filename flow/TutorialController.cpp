/*
 * Runs a two-window tutorial ahead of the match and then starts the match itself. Awake hooks it
 * into LevelManager's links, and a call through startTutorial copies the two delays from the
 * level's settings and starts the routine. The routine and the windows meet in two flags: it shows
 * a window, then waits until the matching Close method raises the flag. StartLevel comes last.
 */
#include "flow/TutorialController.h"

#include "actors/Player.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"
#include "ui/Leaderboard.h"

void TutorialController::Awake() {
    Instance = this;
    firstTutorialClosed = false;
    secondTutorialClosed = false;
    tutorialCompleted = engine::Store::shared().getInt(kTutorialBeatenKey, 0) == 1;

    // Both links look the controller up at each call instead of capturing it, so they can outlive
    // it: with Instance empty the tutorial counts as completed and starting it does nothing.
    LevelManager::links.tutorialCompleted = [] {
        const TutorialController* tutorial = Instance.get();
        return !tutorial || tutorial->tutorialCompleted;
    };
    LevelManager::links.startTutorial = [] {
        if (TutorialController* tutorial = Instance.get())
            tutorial->StartTutorial();
    };
}

void TutorialController::OnDestroy() {
    // A newer controller may have replaced Instance in its own Awake, and that one must stay.
    if (Instance.get() == this)
        Instance.reset();
}

void TutorialController::StartTutorial() {
    if (const LevelManager* level = LevelManager::Instance()) {
        firstTime = level->GeneralSettings.tutorialTimeOne;
        secondTime = level->GeneralSettings.tutorialTimeTwo;
    }
    startRoutine(FirstLevelTutorialRoutine());
}

void TutorialController::HideWindows() {
    if (firstTutorial)
        firstTutorial->setActive(false);
    if (secondTutorial)
        secondTutorial->setActive(false);
}

void TutorialController::CloseFirstWindow() {
    HideWindows();
    firstTutorialClosed = true;
}

void TutorialController::CloseSecondWindow() {
    HideWindows();
    secondTutorialClosed = true;
}

void TutorialController::SetPlayerSpeed(float speed) {
    if (Player* player = Player::Instance.get())
        player->setActorSpeed(speed);
}

void TutorialController::ShowLeaderboardRows(bool show) {
    if (Leaderboard* board = Leaderboard::Instance.get())
        board->EnableInGameFields(show);
}

engine::Routine TutorialController::FirstLevelTutorialRoutine() {
    // 1.
    ShowLeaderboardRows(false);
    co_await engine::WaitSeconds{firstTime};

    // 2.
    const Player* player = Player::Instance.get();
    if (!player)
        engine::Log::warning("TutorialController: no player to hold still", this);
    // Read before the first freeze, since freezing overwrites the player's speed with 0; both
    // releases below restore this value.
    defaultPlayerSpeed = player ? player->actorSpeed() : 0.f;
    SetPlayerSpeed(0.f);
    if (firstTutorial)
        firstTutorial->setActive(true);
    co_await engine::WaitUntil{[this] { return firstTutorialClosed; }};

    // 3.
    SetPlayerSpeed(defaultPlayerSpeed);
    co_await engine::WaitSeconds{secondTime};

    // 4.
    SetPlayerSpeed(0.f);
    if (secondTutorial)
        secondTutorial->setActive(true);
    co_await engine::WaitUntil{[this] { return secondTutorialClosed; }};

    // 5.
    SetPlayerSpeed(defaultPlayerSpeed);
    engine::Store& store = engine::Store::shared();
    // Stored and flushed before the match starts, so the next Awake finds 1 and reports the
    // tutorial as completed.
    store.setInt(kTutorialBeatenKey, 1);
    store.flush();
    tutorialCompleted = true;
    ShowLeaderboardRows(true);
    if (LevelManager* level = LevelManager::Instance())
        level->StartLevel();
}
