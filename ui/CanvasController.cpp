/*
 * Switches the screens of a level by closing the main ones and then opening the one asked for.
 * Requests arrive through the level manager's links, which Awake fills, and through the start
 * button's notification, which is held only while the component is enabled. Most screens pass
 * through ShowMainScreen, which obeys the display switch. A tween drives the second-chance bar and
 * a routine the countdown digits; both can be started again while running.
 */
#include "ui/CanvasController.h"

#include "config/CurrentLevel.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/sdk/PublisherSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "ui/StartGameButton.h"
#include "ui/UIDisablerForCreatives.h"

namespace {

// Screens are optional: one that is not assigned is skipped here and counts as not shown below.
void show(engine::GameObject* screen, bool on) {
    if (screen)
        screen->setActive(on);
}

bool shown(const engine::GameObject* screen) {
    return screen && screen->activeInHierarchy();
}

// Calls the live controller, if any (links outlive a scene's controller).
template <class F> std::function<void()> onController(F f) {
    // Looks the controller up at the time of the call, so a link left from an earlier scene
    // reaches the current controller, or does nothing when there is none.
    return [f] {
        if (CanvasController* c = CanvasController::Instance.get())
            (c->*f)();
    };
}

} // namespace

// ---------------------------------------------------------------- lifecycle

void CanvasController::Awake() {
    if (auto* canvas = getComponent<engine::Canvas>())
        canvas->worldCamera = engine::Camera::main();
    Instance = this;
    show(creativesUI, GameManager::Instance()->useUIDisabler);
    LinkLevelManager();
}

void CanvasController::LinkLevelManager() {
    LevelManager::Links& links = LevelManager::links;
    links.showTutorialPanel = onController(&CanvasController::EnableTutorialUI);
    links.showMenuScreen = onController(&CanvasController::EnableMenuUI);
    links.showInGameScreen = onController(&CanvasController::EnableInGameScreen);
    links.showWinScreen = onController(&CanvasController::EnableWinScreen);
    links.showLoseScreen = onController(&CanvasController::EnableLoseScreen);
    links.showSecondChanceScreen = onController(&CanvasController::EnableSecondChanceUI);
    links.startCountdown = onController(&CanvasController::StartTimeUIRoutine);
    // Without a live controller the answer is false, as if no countdown were on screen.
    links.countdownShown = [] {
        const CanvasController* c = CanvasController::Instance.get();
        return c && shown(c->TimeUI);
    };
    // A visibility source set before (the display-hiding switch itself) is kept.
    if (!links.displayVisible)
        links.displayVisible = [] { return UIDisablerForCreatives::UIVisible; };
}

void CanvasController::OnEnable() {
    // The handler holds a Ref instead of a bare pointer, so it can tell when the controller is
    // gone.
    engine::Ref<CanvasController> self(this);
    openBoosterSubscription_ = StartGameButton::onOpenBoosterWindow.add([self] {
        if (CanvasController* c = self.get())
            c->EnableBoostersUI();
    });
}

void CanvasController::OnDisable() {
    // Pairs with the add in OnEnable; without it, enabling the component again would leave two
    // handlers for one press.
    StartGameButton::onOpenBoosterWindow.remove(openBoosterSubscription_);
    openBoosterSubscription_ = 0;
}

void CanvasController::OnDestroy() {
    secondChanceTween_.kill();
    // Cleared only if it still points here: another controller may have registered itself before
    // this one is destroyed.
    if (Instance.get() == this)
        Instance.reset();
}

// ---------------------------------------------------------------- screens

void CanvasController::DisableAllWindows() {
    // The shop, the tutorial panel and creativesUI are not in this list, so they stay as they are
    // when the main screen changes.
    show(menuUI, false);
    show(winScreenUI, false);
    show(loseScreenUI, false);
    show(inGameUI, false);
    show(boostersUI, false);
    show(secondChanceUI, false);
    show(TimeUI, false);
}

bool CanvasController::ShowMainScreen(engine::GameObject* screen) {
    // The old screens close even while the display is hidden; only the opening of the new one is
    // held back.
    DisableAllWindows();
    if (UIDisablerForCreatives::UIVisible) {
        gameObjectToActivateIfUIIsDisabled.reset();
        show(screen, true);
        return true;
    }
    // Holds a single screen: if the win screen and then the menu are asked for while hidden, only
    // the menu is remembered.
    gameObjectToActivateIfUIIsDisabled = screen;
    return false;
}

void CanvasController::EnableMenuUI() {
    ShowMainScreen(menuUI);
}

// This closes the menu, while EnableMenuUI leaves the tutorial panel open. To have both on screen,
// the panel must be shown first.
void CanvasController::EnableTutorialUI() {
    DisableAllWindows();
    // Shown whatever the display switch says: a screen held back before is replaced.
    gameObjectToActivateIfUIIsDisabled.reset();
    show(tutorialUI, true);
}

void CanvasController::EnableInGameScreen() {
    DisableAllWindows();
    // Shown whatever the display switch says: a screen held back before is replaced.
    gameObjectToActivateIfUIIsDisabled.reset();
    show(inGameUI, true);
}

void CanvasController::reportBoosterOffer() {
    if (engine::PublisherSdk* sdk = engine::PublisherSdk::current())
        sdk->reportRewardedOfferShown(kBoosterOfferPlacement);
}

void CanvasController::EnableBoostersUI() {
    // Reported before the display switch is looked at, so the offer counts even when the screen is
    // only remembered.
    reportBoosterOffer();
    ShowMainScreen(boostersUI);
}

void CanvasController::EnableSecondChanceUI() {
    // With the display hidden the bar is not started, so this call cannot lead to the level ending
    // through it.
    if (!ShowMainScreen(secondChanceUI))
        return;
    // A bar still running from an earlier offer would empty too soon and end the level during the
    // new one.
    secondChanceTween_.kill();
    if (!secondChanceFillImage)
        return;
    secondChanceFillImage->setFillAmount(1.f);
    engine::Ref<CanvasController> self(this);
    // Linear, so the bar shows the time left: with the default 5 seconds it is half full after
    // 2.5.
    secondChanceTween_ = engine::tweens::fill(*secondChanceFillImage, 0.f, fillDuration)
                             .setEase(engine::Ease::Linear)
                             .onComplete([self] {
                                 if (CanvasController* c = self.get())
                                     c->OnSecondChanceBarEmpty();
                             });
}

void CanvasController::OnSecondChanceBarEmpty() {
    // Accepted or declined in time: the screen has gone and the bar means nothing.
    if (!shown(secondChanceUI))
        return;
    if (CurrentLevel* level = CurrentLevel::get())
        level->endLevel(false, true, true);
}

void CanvasController::EnableWinScreen() {
    ShowMainScreen(winScreenUI);
}

void CanvasController::EnableLoseScreen() {
    ShowMainScreen(loseScreenUI);
}

void CanvasController::EnableShopUI() {
    ShowMainScreen(shopUI);
}

// ---------------------------------------------------------------- countdown

void CanvasController::StartTimeUIRoutine() {
    // Two countdowns at once would both write to timerText and mix their digits.
    if (timeUIRoutine_.isRunning())
        stopRoutine(timeUIRoutine_);
    timeUIRoutine_ = startRoutine(TimeUIRoutine());
}

engine::Routine CanvasController::TimeUIRoutine() {
    reportBoosterOffer();
    // Checked after the report: a level that is missing or already over gets no countdown screen,
    // although the offer has been reported.
    const CurrentLevel* level = CurrentLevel::get();
    if (!level || level->levelStage() == eLevelStage::levelEnd)
        co_return;
    show(TimeUI, true);
    // The text becomes "2", "1" and "0" after one, two and three seconds. The routine does not
    // close the screen at the end; TimeUI goes off with the next DisableAllWindows.
    co_await engine::WaitSeconds{1.0};
    if (timerText)
        timerText->text = "2";
    co_await engine::WaitSeconds{1.0};
    if (timerText)
        timerText->text = "1";
    co_await engine::WaitSeconds{1.0};
    if (timerText)
        timerText->text = "0";
}

// ---------------------------------------------------------------- state

std::vector<std::string> CanvasController::shownScreenNames() const {
    // Reported by the controller's field names ("menuUI", "inGameUI", ...).
    std::vector<std::string> names;
    const std::pair<const char*, const engine::GameObject*> screens[] = {{"loseScreenUI", loseScreenUI},
                                                                         {"winScreenUI", winScreenUI},
                                                                         {"menuUI", menuUI},
                                                                         {"inGameUI", inGameUI},
                                                                         {"shopUI", shopUI},
                                                                         {"boostersUI", boostersUI},
                                                                         {"secondChanceUI", secondChanceUI},
                                                                         {"tutorialUI", tutorialUI},
                                                                         {"TimeUI", TimeUI},
                                                                         {"creativesUI", creativesUI}};
    // Several names can come back at once, for example menuUI with tutorialUI. A screen under an
    // inactive parent is left out even if it is active itself.
    for (const auto& [field, screen] : screens)
        if (shown(screen))
            names.push_back(field);
    return names;
}
