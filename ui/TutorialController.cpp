/*
 * Runs the tutorial as one coroutine that alternates timed waits with waits for a window to be
 * closed. The close methods just hide the windows and set a flag; the coroutine polls that flag
 * together with the level stage. After each wait it checks whether the level has ended and, if so,
 * leaves through StopAtLevelEnd. Completion is stored, and LevelManager::StartLevel called, when
 * the coroutine reaches its last step.
 */
#include "ui/TutorialController.h"

#include "actors/Player.h"
#include "config/CurrentLevel.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Store.h"
#include "ui/Leaderboard.h"

void TutorialController::Awake() {
    Instance = this;
    firstTutorialClosed = false;
    secondTutorialClosed = false;
    // A missing key or a stored value other than 1 counts as not completed.
    tutorialCompleted = engine::Store::shared().getInt(kTutorialBeatenKey, 0) == 1;
}

void TutorialController::OnDestroy() {
    if (Instance.get() == this)
        Instance.reset();
}

void TutorialController::StartTutorial() {
    // Without a current level the two times keep the values the fields already hold.
    if (const CurrentLevel* level = CurrentLevel::get()) {
        firstTime = level->generalSettings().tutorialTimeOne;
        secondTime = level->generalSettings().tutorialTimeTwo;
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

namespace {

bool levelEnded() {
    const CurrentLevel* level = CurrentLevel::get();
    // With no current level this is false, so the waits then depend on the close flags alone.
    return level && level->levelStage() == eLevelStage::levelEnd;
}

} // namespace

void TutorialController::StopAtLevelEnd() {
    // The goal was reached (or the worm died) with a window open: the level's
    // end screen follows, so the windows go and the match never starts. The
    // tutorial is not stored as beaten.
    HideWindows();
    // The routine hid the rows at its start, so the early way out has to show them again too.
    ShowLeaderboardRows(true);
    engine::Log::info("TutorialController: the level ended during the tutorial", this);
}

engine::Routine TutorialController::FirstLevelTutorialRoutine() {
    // 1.
    ShowLeaderboardRows(false);
    co_await engine::WaitSeconds{firstTime};
    if (levelEnded()) {
        StopAtLevelEnd();
        co_return;
    }

    // 2.
    const Player* player = Player::Instance.get();
    if (!player)
        engine::Log::warning("TutorialController: no player to hold still", this);
    // The speed must be read before the freeze below; read afterwards it would be 0, and restoring
    // it would leave the player standing still.
    defaultPlayerSpeed = player ? player->actorSpeed() : 0.f;
    SetPlayerSpeed(0.f);
    if (firstTutorial)
        firstTutorial->setActive(true);
    // The level's end also wakes this wait; otherwise a window nobody closes would hold the
    // coroutine here.
    co_await engine::WaitUntil{[this] { return firstTutorialClosed || levelEnded(); }};
    if (levelEnded()) {
        StopAtLevelEnd();
        co_return;
    }

    // 3.
    SetPlayerSpeed(defaultPlayerSpeed);
    co_await engine::WaitSeconds{secondTime};
    if (levelEnded()) {
        StopAtLevelEnd();
        co_return;
    }

    // 4.
    SetPlayerSpeed(0.f);
    if (secondTutorial)
        secondTutorial->setActive(true);
    co_await engine::WaitUntil{[this] { return secondTutorialClosed || levelEnded(); }};
    if (levelEnded()) {
        StopAtLevelEnd();
        co_return;
    }

    // 5.
    SetPlayerSpeed(defaultPlayerSpeed);
    // Completion is recorded before StartLevel, because that call starts the tutorial on level
    // number 1 until it is completed.
    engine::Store& store = engine::Store::shared();
    store.setInt(kTutorialBeatenKey, 1);
    store.flush();
    tutorialCompleted = true;
    ShowLeaderboardRows(true);
    if (LevelManager* level = LevelManager::Instance())
        level->StartLevel();
}
