/*
 * Empties the static notifications, callbacks, instances and lists of the screens, which otherwise
 * live as long as the process and would carry over into the next session. A screen that gains
 * static state needs a line here too.
 */
#include "ui/ScreensReset.h"

#include "ui/BoosterButton.h"
#include "ui/CanvasController.h"
#include "ui/ContinueButton.h"
#include "ui/DisableTrailButton.h"
#include "ui/DisableUIButton.h"
#include "ui/Leaderboard.h"
#include "ui/LevelBoosterController.h"
#include "ui/NoThanksOnTimeUIButton.h"
#include "ui/SecondChanceButton.h"
#include "ui/SkipLevelForRewardedButton.h"
#include "ui/StartGameButton.h"
#include "ui/TaskWindowController.h"
#include "ui/TutorialController.h"
#include "ui/UIDisablerForCreatives.h"
#include "ui/UISkinOpenWindow.h"
#include "ui/UISkinsShop.h"
#include "ui/UnlockLevelButton.h"

void ResetScreensForNewRun() {
    // Clearing drops the subscribed handlers; one left behind would still run on the next press,
    // for an object of the earlier session.
    StartGameButton::onGameStartButton.clear();
    StartGameButton::onOpenBoosterWindow.clear();
    ContinueButton::onContinueButton.clear();
    SecondChanceButton::onSecondChancePressed.clear();
    NoThanksOnTimeUIButton::onNoThanksOnTimeUI.clear();
    SkipLevelForRewardedButton::skipLevel.clear();
    BoosterButton::onPickBooster.clear();
    UnlockLevelButton::onRewardedMoney.clear();
    DisableTrailButton::onDisableTrailButton.clear();
    DisableUIButton::onHideUIButton.clear();

    LevelBoosterController::onActivateBoosterCallback.clear();
    LevelBoosterController::onPressSameBoosterSecondTime.clear();
    // This is a list of state, not of handlers: a booster left in it would still count as active
    // in the next run.
    LevelBoosterController::activeBoosters.clear();
    LevelBoosterController::Instance.reset();
    TutorialController::Instance.reset();

    // Lookups find no instance until the next session's components set theirs.
    CanvasController::Instance.reset();
    TaskWindowController::Instance.reset();
    Leaderboard::Instance.reset();
    // Replaced as a whole by a default value, so a field added to Links is reset as well.
    Leaderboard::links = Leaderboard::Links{};
    UIDisablerForCreatives::ResetForNewRun();
    UISkinsShop::skinOpenAction.clear();
    UISkinOpenWindow::skinOpenAction.clear();
}
